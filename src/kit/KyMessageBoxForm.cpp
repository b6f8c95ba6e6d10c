#include "kit/KyMessageBoxForm.h"

#include <algorithm>

#include "kit/KyButton2.h"
#include "kit/KyCommon.h"
#include "kit/model/MessageBoxLayout.h"
#include "ui/Dpi.h"
#include "ui/GdiHandles.h"

namespace {

// The gap between a row's left edge (its bar) and its text, and kept free at its right.
constexpr int kListTextMargin = 8;
// The title's line in its font; a longer title takes more.
constexpr int kTitleLineHeight = 22;

}  // namespace

TFrmKyMessageBox::TFrmKyMessageBox(TForm* owner)
    : NCA(Own<TKyCaptionBar2>()),
      pCore(Own<TPanel>()),
      ImgIcon(pCore.Own<TImage>()),
      lTitle(pCore.Own<TLabel>()),
      pBottom(Own<TKyPanel>()),
      KyShadow(this),
      FOwner(owner) {
  SetBorderStyle(bsNone);
  SetClientSize(kit::KyScale(477), kit::KyScale(394));
  SetColor(clWhite);
  SetDoubleBuffered(true);
  SetAlphaBlend(true);
  SetAlphaBlendValue(0);
  Font().SetName(L"Open Sans");
  Font().SetHeight(15);
  Font().SetQuality(fqClearType);
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };

  NCA.SetAlign(alTop);
  NCA.SetHeight(kit::KyScale(41));
  NCA.SetCaption(L"TITLE");
  NCA.Font().SetName(L"Open Sans Semibold");
  NCA.Font().SetHeight(14);
  NCA.Font().SetColor(clWhite);
  NCA.Font().SetQuality(fqClearType);
  KyCaptionBar2Classes::TKyLookAndFeel bar = NCA.LookAndFeel();
  bar.Buttons.MinimizeButton.Visible = false;
  bar.Buttons.MaximizeButton.Visible = false;
  bar.Buttons.RestoreButton.Visible = false;
  bar.Buttons.CloseButton.Hover.Color = RgbHex(0xE81123);
  bar.Buttons.CloseButton.Active.Color = RgbHex(0xC81123);
  bar.Buttons.ButtonWidth = 45;
  // The caption bars' own close glyph, tinted white by the button's fill.
  if (std::unique_ptr<TPngImage> close = LoadResourcePng(L"CAPTION_CLOSE"))
    bar.Buttons.CloseButton.Glyph.Glyph.SetGraphic(std::move(close));
  bar.Icon.Margins.Left = 8;
  bar.Textures.RightTexture.Margins.Left = 7;
  NCA.SetLookAndFeel(bar);
  NCA.SetMaximizeOnDblClick(false);
  NCA.SetShadow(&KyShadow);

  pBottom.SetAlign(alBottom);
  pBottom.SetHeight(kit::KyScale(45));
  KyPanel::TLookAndFeel bottom = pBottom.LookAndFeel();
  bottom.Mode = pmNormal;
  bottom.BackgroundColor = RgbHex(0xFAFAFA);
  bottom.BorderColor = RgbHex(0xF7F8F8);
  bottom.BorderWidth = 1;
  pBottom.SetLookAndFeel(bottom);
  pBottom.Font().SetHeight(17);

  pCore.SetAlign(alClient);
  pCore.SetColor(clWhite);
  ImgIcon.SetBoundsRect(kit::KyScaleRect(0, 0, 48, 48));
  lTitle.SetAutoSize(false);
  // A title longer than the box (a translation) goes on as many lines as it needs.
  lTitle.SetWordWrap(true);
  lTitle.SetHeight(kit::KyScale(kTitleLineHeight));
  lTitle.Font().SetName(L"Open Sans Extrabold");
  lTitle.Font().SetHeight(16);
  lTitle.Font().SetColor(RgbHex(0x333333));
  lTitle.Font().SetQuality(fqClearType);

  TimerSize.SetInterval(1);
  TimerSize.OnTimer = [this] { TimerSizeTimer(); };

  // The layout has one size: the shadow's edges do not resize the box.
  KyShadow.LookAndFeel().Resizable = false;
  KyShadow.SetEnabled(false);
  if (owner) {
    SetPopupParent(owner);
  }
}

TFrmKyMessageBox::~TFrmKyMessageBox() { TimerSize.SetEnabled(false); }

void TFrmKyMessageBox::OnClick(TKyButton2* sender) {
  FClickedButton = sender;
  Close();
}

void TFrmKyMessageBox::KeyDown(WORD& key, TShiftState shift) {
  switch (MessageBoxKeyAction(key)) {
    case TMessageBoxKey::DefaultButton:
      if (FConfig && !FConfig->Buttons().empty() && FConfig->Buttons().front()->Btn()) {
        key = 0;
        OnClick(FConfig->Buttons().front()->Btn());
      }
      return;
    case TMessageBoxKey::Close:
      key = 0;
      Close();
      return;
    case TMessageBoxKey::None:
      TForm::KeyDown(key, shift);
      return;
  }
}

void TFrmKyMessageBox::FormShow() {
  if (FFirstShow) {
    KyShadow.SetEnabled(true);
    FFirstShow = false;
  }
  KyShadow.SetActive(true);
  TimerSize.SetEnabled(true);
  buildContent();
  SetFocus();
}

void TFrmKyMessageBox::FormHide() { KyShadow.SetActive(false); }

void TFrmKyMessageBox::styleBodyControl(TControl& control) {
  control.Font().SetColor(RgbHex(0x333333));
  control.Font().SetName(L"Open Sans");
  control.Font().SetHeight(15);
  control.Font().SetQuality(fqClearType);
  control.SetColor(clWhite);
  if (auto* list = dynamic_cast<TListBox*>(&control)) list->SetItemHeight(kit::KyScale(25));
}

void TFrmKyMessageBox::buildContent() {
  FBody = &pCore.Own<TKyJustifyLabel>();
  styleBodyControl(*FBody);
  const TMessageBoxText text = SplitMessageBoxContent(FContent, FList != nullptr);
  if (text.ShowList) {
    FBodyFooter = &pCore.Own<TKyJustifyLabel>();
    FBodyList = &pCore.Own<TNoFocusListBox>();
    styleBodyControl(*FBodyFooter);
    styleBodyControl(*FBodyList);
    FBodyList->SetDoubleBuffered(true);
    FBodyList->OnDrawItem = [this](int index, const TRect& rect, TOwnerDrawState state) {
      BodyListDrawItem(index, rect, state);
    };
    WrapList();
    FBodyFooter->SetCaption(text.Footer);
  }
  FBody->SetCaption(text.Body);
  if (FOwner) {
    const int left = FOwner->Left() + FOwner->Width() / 2 - Width() / 2;
    const int top = FOwner->Top() + FOwner->Height() / 2 - Height() / 2;
    SetBounds(left, top, Width(), Height());
  }
  processResize();
}

std::vector<std::wstring> TFrmKyMessageBox::ListEntries() const {
  return FBodyList && FList ? *FList : std::vector<std::wstring>{};
}

void TFrmKyMessageBox::WrapList() {
  // Widths in the font of the list, measured on the screen.
  const TWindowDc screen(nullptr);
  const TSelectObject font(screen.Get(), FBodyList->Font().Handle());
  TDcTextMeasurer measurer(screen.Get());
  const int room = MessageBoxLayout(LayoutInput()).List.Width() - 2 * kit::KyScale(kListTextMargin);
  FListRows = WrapMessageBoxList(*FList, room, ProgramScale(), measurer);
  TMessageBoxLayoutInput in = LayoutInput();
  in.ListCount = int(FListRows.size());
  // Rows that do not all fit share the width with the scroll bar.
  if (MessageBoxLayout(in).List.Height() < in.ListCount * in.ListItemHeight) {
    FListRows =
        WrapMessageBoxList(*FList, room - SystemMetricAtDpi(SM_CXVSCROLL, ProgramScale().Dpi()),
                           ProgramScale(), measurer);
  }
  FBodyList->Items().clear();
  for (const TMessageBoxListRow& row : FListRows) FBodyList->Items().push_back(row.Text);
  FBodyList->ItemsChanged();
}

TMessageBoxLayoutInput TFrmKyMessageBox::LayoutInput() const {
  TMessageBoxLayoutInput in;
  in.ClientWidth = ClientWidth();
  if (ImgIcon.Picture().Assigned()) {
    in.IconWidth = ImgIcon.Picture().Width();
    in.IconHeight = ImgIcon.Picture().Height();
  }
  in.TitleHeight = kit::KyScale(kTitleLineHeight);
  in.BodyHeight = FBody ? FBody->Height() : 0;
  in.ShowList = FBodyList != nullptr;
  in.ListCount = FBodyList ? int(FBodyList->Items().size()) : 0;
  in.ListItemHeight = FBodyList ? FBodyList->ItemHeight() : kit::KyScale(25);
  in.FooterHeight = FBodyFooter ? FBodyFooter->Height() : 0;
  in.BottomHeight = pBottom.Height();
  in.CaptionHeight = NCA.Height();
  in.MinHeight = kit::KyScale(FMinHeight);
  in.Scale = ProgramScale();
  // The texts take the height of their lines at the width the layout gives them.
  const TMessageBoxLayout first = MessageBoxLayout(in);
  in.TitleHeight = std::max(kit::KyScale(kTitleLineHeight), lTitle.HeightFor(first.Title.Width()));
  if (FBody) in.BodyHeight = FBody->HeightFor(first.Body.Width());
  if (FBodyFooter) in.FooterHeight = FBodyFooter->HeightFor(first.Footer.Width());
  return in;
}

void TFrmKyMessageBox::processResize() {
  const TMessageBoxLayout layout = MessageBoxLayout(LayoutInput());
  ImgIcon.SetBounds(layout.Icon.Left, layout.Icon.Top, ImgIcon.Picture().Width(),
                    ImgIcon.Picture().Height());
  lTitle.SetBounds(layout.Title.Left, layout.Title.Top, layout.Title.Width(),
                   layout.Title.Height());
  if (FBody) FBody->SetBoundsRect(layout.Body);
  if (FBodyList)
    FBodyList->SetBounds(layout.List.Left, layout.List.Top, layout.List.Width(),
                         layout.List.Height());
  if (FBodyFooter) FBodyFooter->SetBoundsRect(layout.Footer);
  SetClientSize(ClientWidth(), layout.ClientHeight);
  if (FConfig) {
    std::vector<int> widths;
    for (auto& entry : FConfig->Buttons())
      widths.push_back(entry->Btn() ? entry->Btn()->Width() : 0);
    const std::vector<int> lefts = MessageBoxButtonLefts(ClientWidth(), widths);
    for (size_t i = 0; i < lefts.size(); ++i)
      if (TKyButton2* button = FConfig->Buttons()[i]->Btn())
        button->SetBounds(lefts[i], 0, button->Width(), button->Height());
  }
}

void TFrmKyMessageBox::TimerSizeTimer() {
  processResize();
  SetAlphaBlend(false);
  TimerSize.SetEnabled(false);
}

void TFrmKyMessageBox::BodyListDrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& canvas = FBodyList->Canvas();
  canvas.Font = FBodyList->Font();
  // The rows of one entry are chosen and drawn together.
  const TMessageBoxListRow& row = FListRows[size_t(index)];
  const int chosen = FBodyList->ItemIndex();
  const bool selected =
      (state & odSelected) != 0 || (chosen >= 0 && size_t(chosen) < FListRows.size() &&
                                    FListRows[size_t(chosen)].Entry == row.Entry);
  FillRectColor(canvas, rect, selected ? RgbHex(0xFAFAFA) : pCore.Color());
  const std::wstring& text = row.Text;
  const int tw = canvas.TextWidth(text);
  const int th = canvas.TextHeight(text);
  const int left = rect.Left + kit::KyScale(kListTextMargin) +
                   (row.Continued ? kit::KyScale(kMessageBoxListIndent) : 0);
  TRect r = TRect::Bounds(left, rect.Top + rect.Height() / 2 - th / 2, tw + kit::KyScale(8), th);
  canvas.Brush.Style = bsClear;
  canvas.DrawText(text, r, DT_VCENTER | DT_SINGLELINE | DT_LEFT);
  FillRectColor(canvas, TRect{rect.Left, rect.Top, rect.Left + kit::KyScale(2), rect.Bottom},
                selected ? RgbHex(0x02A5D6) : RgbHex(0xF7F8F8));
}
