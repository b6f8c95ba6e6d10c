#include "kit/UntMenu2WrapperForm.h"

#include "kit/KyCommon.h"
#include "kit/KyMenu2.h"
#include "kit/KyPopupMenu2.h"
#include "kit/model/MenuLayout.h"
#include "ui/ImageList.h"

using KyMenu2Classes::TKyMenuItem;

namespace {

bool Hittable(TKyMenuType mode) {
  return mode == pmtNormal || mode == pmtCheckbox || mode == pmtScrollUp || mode == pmtScrollDown;
}

TMenuRowKind KindOf(TKyMenuType mode) {
  switch (mode) {
    case pmtCheckbox:
      return TMenuRowKind::Checkbox;
    case pmtSeparator:
      return TMenuRowKind::Separator;
    case pmtHeader:
      return TMenuRowKind::Header;
    case pmtScrollUp:
      return TMenuRowKind::ScrollUp;
    case pmtScrollDown:
      return TMenuRowKind::ScrollDown;
    default:
      return TMenuRowKind::Normal;
  }
}

}  // namespace

TFrmMenu2Wrapper::TFrmMenu2Wrapper(TKyCustomMenu2& owner, TKyPopupMenu2& popupMenu)
    : KyShadow(this),
      FOwner(owner),
      FLookAndFeel(popupMenu.LookAndFeel()),
      FPopupMenu(popupMenu),
      FItemHeight(kit::KyScale(popupMenu.LookAndFeel().MenuItems.Height)) {
  KyShadow.LookAndFeel().ShadowMode = smSlim;
  KyShadow.LookAndFeel().Resizable = false;
  KyShadow.LookAndFeel().FadeOnShow = true;
  KyShadow.LookAndFeel().BorderColor = clWhite;
  KyShadow.LookAndFeel().BorderWidth = 0;
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  SetDoubleBuffered(true);
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
}

TFrmMenu2Wrapper::~TFrmMenu2Wrapper() = default;

void TFrmMenu2Wrapper::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Style = WS_POPUP | WS_CLIPSIBLINGS;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  params.Parent = nullptr;
}

void TFrmMenu2Wrapper::FormShow() {
  if (FFirstShow) KyShadow.SetEnabled(true);
  FFirstShow = false;
  KyShadow.SetActive(true);
  FFocusedButton = nullptr;
  if (FScrollVisible) {
    FBtnScrollUp = std::make_unique<TKyMenuItem>(pmtScrollUp);
    FBtnScrollDown = std::make_unique<TKyMenuItem>(pmtScrollDown);
  }
  FInitialized = true;
}

void TFrmMenu2Wrapper::FormHide() { KyShadow.SetActive(false); }

void TFrmMenu2Wrapper::UpdateScrollState() {
  const TMenuScrollState state =
      MenuScrollState(FScrollPos, int(FOwner.Items().size()), FOwner.MaxVisibleItems());
  FCanScrollUp = state.CanScrollUp;
  FCanScrollDown = state.CanScrollDown;
  if (FBtnScrollUp) FBtnScrollUp->SetEnabled(FCanScrollUp);
  if (FBtnScrollDown) FBtnScrollDown->SetEnabled(FCanScrollDown);
}

TKyMenuItem* TFrmMenu2Wrapper::RowAtPos(int x, int y) {
  const TPoint p{x, y};
  if (FScrollVisible) {
    if (FBtnScrollUp && FBtnScrollUp->Rect().Contains(p)) return FBtnScrollUp.get();
    if (FBtnScrollDown && FBtnScrollDown->Rect().Contains(p)) return FBtnScrollDown.get();
  }
  for (auto& row : FOwner.Items())
    if (Hittable(row->Mode()) && row->Rect().Contains(p)) return row.get();
  return nullptr;
}

void TFrmMenu2Wrapper::Hover(TKyMenuItem* row) {
  if (FFocusedButton) FFocusedButton->SetState(msNormal);
  FFocusedButton = row;
  if (row) row->SetState(msHover);
  Invalidate();
}

void TFrmMenu2Wrapper::OnMouseMove(int x, int y) {
  TKyMenuItem* row = RowAtPos(x, y);
  if (!row && !FFocusedButton) return;
  if (!row) {
    Hover(nullptr);
    return;
  }
  if (row != FFocusedButton) Hover(row);
}

void TFrmMenu2Wrapper::OnMouseClick(int x, int y) {
  TKyMenuItem* row = RowAtPos(x, y);
  if (!row) return;
  switch (row->Mode()) {
    case pmtScrollUp:
      OnScrollUpClick();
      break;
    case pmtScrollDown:
      OnScrollDownClick();
      break;
    case pmtCheckbox:
      if (row->VCLMenu()) row->VCLMenu()->Checked = !row->VCLMenu()->Checked;
      FOwner.SetClickedMenuItem(row);
      break;
    case pmtNormal:
      FOwner.SetClickedMenuItem(row);
      break;
    default:
      break;
  }
}

void TFrmMenu2Wrapper::OnKey(unsigned virtualKey) {
  auto& items = FOwner.Items();
  if (virtualKey == VK_ESCAPE) {
    FOwner.Close();
    return;
  }
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) {
    std::vector<TMenuRow> rows;
    int current = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      TMenuRow row;
      row.Kind = KindOf(items[i]->Mode());
      row.Enabled = items[i]->Enabled();
      rows.push_back(row);
      if (items[i].get() == FFocusedButton) current = int(i);
    }
    const int next = NextMenuRow(rows, current, virtualKey == VK_DOWN ? 1 : -1);
    if (next < 0) return;
    if (FScrollVisible) {
      // Keep the chosen row among the rows shown between the scroll rows.
      const int shown = FOwner.MaxVisibleItems() - 2;
      if (next < FScrollPos) FScrollPos = next;
      if (next >= FScrollPos + shown) FScrollPos = next - shown + 1;
      UpdateScrollState();
    }
    Hover(items[size_t(next)].get());
    return;
  }
  if (virtualKey == VK_RETURN && FFocusedButton) {
    const TRect r = FFocusedButton->Rect();
    OnMouseClick(r.Left + 1, r.Top + 1);
  }
}

void TFrmMenu2Wrapper::OnScrollUpClick() {
  if (!FCanScrollUp) return;
  --FScrollPos;
  UpdateScrollState();
  Invalidate();
}

void TFrmMenu2Wrapper::OnScrollDownClick() {
  if (!FCanScrollDown) return;
  ++FScrollPos;
  UpdateScrollState();
  Invalidate();
}

void TFrmMenu2Wrapper::ResetFocusButton() {
  if (!FFocusedButton) return;
  Hover(nullptr);
}

int TFrmMenu2Wrapper::CaptionLeft() const {
  const int gap = kit::KyScale(8);
  return (FImages ? FImages->Width() + gap : 0) + gap;
}

void TFrmMenu2Wrapper::DrawGlyph(TKyMenuItem& row) {
  const TPicture& checked = FLookAndFeel.Glyph.Checked();
  const TPicture& unchecked = FLookAndFeel.Glyph.Unchecked();
  const bool imageRow = row.Mode() == pmtNormal && FImages && row.ImageIndex() >= 0 &&
                        row.ImageIndex() < FImages->Count();
  const bool checkRow = row.Mode() == pmtCheckbox && checked.Assigned() && unchecked.Assigned();
  if (!imageRow && !checkRow) return;
  TBitmap buffer;
  if (imageRow) {
    InitBitmap32(&buffer, FImages->Width(), FImages->Height());
    FImages->Draw(buffer.Canvas(), 0, 0, row.ImageIndex());
  } else {
    InitBitmap32(&buffer, checked.Width(), checked.Height());
    const TPicture& picture = row.Checked() ? checked : unchecked;
    picture.Graphic()->Draw(buffer.Canvas(), TRect::Bounds(0, 0, buffer.Width(), buffer.Height()));
  }
  bool tinted = false;
  if (FLookAndFeel.Glyph.Fill) {
    const TColor fill = !row.Enabled()           ? FLookAndFeel.MenuItems.Colors.FontDisabled
                        : row.State() == msHover ? FLookAndFeel.Glyph.Hover
                                                 : FLookAndFeel.Glyph.Normal;
    if (fill != clNone) {
      TintBitmap32(&buffer, fill);
      tinted = true;
    }
  }
  if (!tinted && !row.Enabled()) GrayscaleBitmap32(&buffer);
  const int listHeight = FImages ? FImages->Height() : buffer.Height();
  const TRect r = row.Rect();
  buffer.DrawTo(Canvas().Handle(),
                TRect::Bounds(kit::KyScale(8), r.Top + r.Height() / 2 - listHeight / 2,
                              buffer.Width(), buffer.Height()));
}

void TFrmMenu2Wrapper::PaintRow(TKyMenuItem& row) {
  TCanvas& canvas = Canvas();
  row.SetRect(TRect{0, FCurrentTop, ClientWidth(), FCurrentTop + FItemHeight});
  FCurrentTop += FItemHeight;
  const TRect r = row.Rect();
  const auto& colors = FLookAndFeel.MenuItems.Colors;
  const TColor fontColor = !row.Enabled()           ? colors.FontDisabled
                           : row.State() == msHover ? colors.FontHover
                                                    : colors.FontNormal;
  auto background = [&] {
    if (!row.Enabled()) return;
    FillRectColor(canvas, r,
                  row.State() == msHover ? colors.Hover : FLookAndFeel.Colors.Background);
  };
  switch (row.Mode()) {
    case pmtNormal:
    case pmtCheckbox: {
      background();
      canvas.Font = FPopupMenu.Font();
      canvas.Font.SetColor(fontColor);
      canvas.Brush.Style = bsClear;
      const int th = canvas.TextHeight(row.Caption());
      canvas.TextOut(CaptionLeft(), r.Top + r.Height() / 2 - th / 2, row.Caption());
      DrawGlyph(row);
      break;
    }
    case pmtSeparator: {
      const auto& separator = FLookAndFeel.Separator;
      const int margin = kit::KyScale(separator.Margin);
      const int line = kit::KyScale(separator.LineHeight);
      FillRectColor(
          canvas,
          TRect::Bounds(margin, r.Top + FItemHeight / 2 - line / 2, r.Width() - 2 * margin, line),
          separator.Color);
      break;
    }
    case pmtHeader: {
      const auto& header = FLookAndFeel.Header;
      FillRectColor(canvas, r, header.Color);
      canvas.Font = header.Font;
      canvas.Brush.Style = bsClear;
      const int tw = canvas.TextWidth(row.Caption());
      const int th = canvas.TextHeight(row.Caption());
      const int pad = kit::KyScale(8);
      const int x = header.Centered ? r.Width() / 2 - (tw + pad) / 2 : pad;
      const int y = r.Top + FItemHeight / 2 - th / 2;
      TRect box = TRect::Bounds(x, y, tw + pad, th);
      canvas.DrawText(row.Caption(), box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
      break;
    }
    case pmtScrollUp:
    case pmtScrollDown:
      background();
      DrawArrow(&canvas, fontColor, ClientWidth() / 2 - kit::KyScale(6),
                FItemHeight / 2 + r.Top - kit::KyScale(2),
                row.Mode() == pmtScrollUp ? adUp : adDown);
      break;
  }
}

void TFrmMenu2Wrapper::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  FillRectColor(canvas, ClientRect(), FLookAndFeel.Colors.Background);
  FCurrentTop = kit::KyScale(FLookAndFeel.Margin);
  auto& items = FOwner.Items();
  if (!FScrollVisible) {
    for (auto& row : items) PaintRow(*row);
  } else {
    for (auto& row : items) row->SetRect(TRect{-1, -1, -1, -1});
    UpdateScrollState();
    if (FBtnScrollUp) PaintRow(*FBtnScrollUp);
    const int last = FScrollPos + FOwner.MaxVisibleItems() - 3;
    for (int i = FScrollPos; i <= last && i < int(items.size()); ++i) PaintRow(*items[size_t(i)]);
    if (FBtnScrollDown) PaintRow(*FBtnScrollDown);
  }
  if (FLookAndFeel.Colors.Border != clNone) {
    canvas.Brush.Color = FLookAndFeel.Colors.Border;
    canvas.Brush.Style = bsSolid;
    canvas.FrameRect(ClientRect());
  }
  canvas.Unlock();
}
