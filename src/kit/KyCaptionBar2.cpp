#include "kit/KyCaptionBar2.h"

#include <algorithm>

#include "kit/KyColors.h"
#include "kit/KyCommon.h"
#include "kit/KyShadow.h"
#include "kit/model/KyCaptionBarLayout.h"
#include "kit/model/KyScale.h"
#include "ui/Form.h"

using namespace KyCaptionBar2Classes;

TKyCustomCaptionBar2::TKyCustomCaptionBar2(TWinControl* owner)
    : TKyControl(owner),
      FOwner(owner),
      FMessagesHook(std::make_unique<TKyCaptionBar2Wnd>(*this)),
      FOwnerForm(dynamic_cast<TForm*>(owner)),
      FColor(RgbHex(0x1B2530)) {
  const TKyButtons& buttons = FLookAndFeel.Buttons;
  FButtons.push_back(std::make_unique<TKyButtonObj>(this, &buttons.CloseButton, L"CLOSE"));
  FButtons.push_back(std::make_unique<TKyButtonObj>(this, &buttons.MaximizeButton, L"MAXIMIZE"));
  FButtons.push_back(std::make_unique<TKyButtonObj>(this, &buttons.MinimizeButton, L"MINIMIZE"));
  FButtons.push_back(std::make_unique<TKyButtonObj>(this, &buttons.RestoreButton, L"RESTORE"));
  FButtons[kit::ceClose]->OnClick = [this](TKyButtonObj&) { CloseClick(); };
  FButtons[kit::ceMaximize]->OnClick = [this](TKyButtonObj&) { SetMaximized(); };
  FButtons[kit::ceMinimize]->OnClick = [this](TKyButtonObj&) { MinimizeClick(); };
  FButtons[kit::ceRestore]->OnClick = [this](TKyButtonObj&) { SetRestored(); };

  SetAlign(alTop);
  TControl::SetColor(FColor);
  Font().SetName(DefaultFontName);
  Font().SetHeight(14);
  Font().SetColor(clWhite);
  Font().SetQuality(fqClearType);
}

TKyCustomCaptionBar2::~TKyCustomCaptionBar2() {
  FMessagesHook.reset();
  FButtons.clear();
}

void TKyCustomCaptionBar2::SetLookAndFeel(const TKyLookAndFeel& look) {
  TKyLookAndFeel taken = look;
  const TKyButtons& now = FLookAndFeel.Buttons;
  TKyButtons& next = taken.Buttons;
  KeepGlyphWhenEmpty(next.CloseButton.Glyph.Glyph, now.CloseButton.Glyph.Glyph);
  KeepGlyphWhenEmpty(next.MinimizeButton.Glyph.Glyph, now.MinimizeButton.Glyph.Glyph);
  KeepGlyphWhenEmpty(next.MaximizeButton.Glyph.Glyph, now.MaximizeButton.Glyph.Glyph);
  KeepGlyphWhenEmpty(next.RestoreButton.Glyph.Glyph, now.RestoreButton.Glyph.Glyph);
  SetAndRepaint(FLookAndFeel, taken);
}

void TKyCustomCaptionBar2::SetCaption(const std::wstring& value) { SetAndRepaint(FCaption, value); }

void TKyCustomCaptionBar2::SetColor(TColor value) {
  TControl::SetColor(value);
  SetAndRepaint(FColor, value);
}

void TKyCustomCaptionBar2::CloseClick() {
  if (OnClose) {
    OnClose();
    return;
  }
  if (FOwnerForm) SendMessageW(FOwnerForm->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TKyCustomCaptionBar2::MinimizeClick() {
  if (!FOwnerForm) return;
  SendMessageW(FOwnerForm->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  if (OnMinimized) OnMinimized();
}

void TKyCustomCaptionBar2::SetMaximized() {
  if (!FOwnerForm || FMaximized) return;
  FOldFormBound = FOwnerForm->BoundsRect();
  if (FShadow) FShadow->SetState(ofsMaximized);
  const RECT bounds{FOldFormBound.Left, FOldFormBound.Top, FOldFormBound.Right,
                    FOldFormBound.Bottom};
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &info)) {
    const RECT& work = info.rcWork;
    FOwnerForm->SetBounds(work.left, work.top, work.right - work.left, work.bottom - work.top);
  }
  if (OnMaximized) OnMaximized();
  FMaximized = true;
  LayoutButtons();
}

void TKyCustomCaptionBar2::SetRestored() {
  if (!FOwnerForm || !FMaximized) return;
  FOwnerForm->SetBounds(FOldFormBound.Left, FOldFormBound.Top, FOldFormBound.Width(),
                        FOldFormBound.Height());
  if (FShadow) FShadow->SetState(ofsNormal);
  if (OnRestored) OnRestored();
  FMaximized = false;
  LayoutButtons();
}

void TKyCustomCaptionBar2::MoveForm() {
  if (FMaximized || !FOwnerForm || FFocusedButton || !FLookAndFeel.Movable) return;
  ReleaseCapture();
  // The move command with the caption hit code: the system moves the window with the mouse
  // until the button is released.
  SendMessageW(FOwnerForm->Handle(), WM_SYSCOMMAND, 0xF012, 0);
}

void TKyCustomCaptionBar2::ResetButtonState() {
  if (!FFocusedButton) return;
  for (const auto& entry : FButtons) entry->SetState(msNormal);
  OnButtonLeave(FFocusedButton);
  FFocusedButton = nullptr;
}

// The buttons are placed at every paint; placing them on a size change too lets a click that
// comes before the first paint find them.
void TKyCustomCaptionBar2::Resize() {
  TKyControl::Resize();
  LayoutButtons();
}

void TKyCustomCaptionBar2::MouseLeave() {
  TKyControl::MouseLeave();
  ResetButtonState();
}

TKyCustomCaptionBar2::TKyButtonObj* TKyCustomCaptionBar2::GetButtonByCoord(int x, int y) const {
  for (const auto& entry : FButtons) {
    if (entry->Rect().Contains({x, y})) return entry.get();
  }
  return nullptr;
}

void TKyCustomCaptionBar2::OnButtonEnter(TKyButtonObj* entry) {
  if (entry) entry->StartAnimation();
}

void TKyCustomCaptionBar2::OnButtonLeave(TKyButtonObj* entry) {
  if (entry) entry->StopAnimation();
}

void TKyCustomCaptionBar2::LayoutButtons() {
  const TKyButtons& buttons = FLookAndFeel.Buttons;
  kit::TCaptionButtonsInput in;
  in.Width = Width();
  in.Height = Height();
  in.ButtonWidth = kit::CaptionButtonWidthFor(buttons.ButtonWidth);
  in.ButtonHeight = buttons.ButtonHeight;
  in.VerticalCenter = buttons.VerticalCenter;
  in.Margins = buttons.Margins.AsRect();
  in.Maximized = FMaximized;
  in.Scale = ProgramScale();
  for (size_t i = 0; i < FButtons.size(); ++i) in.Visible[i] = FButtons[i]->Button().Visible;
  const kit::TCaptionButtonsLayout layout = kit::LayoutCaptionButtons(in);
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->SetRect(layout.Rects[i]);
  FButtonsWidth = layout.ButtonsWidth;
}

void TKyCustomCaptionBar2::Paint() {
  TCanvas& canvas = Canvas();
  const int w = Width(), h = Height();
  if (w < 1 || h < 1 || !canvas.Handle()) return;
  FButtonsWidth = 0;
  LayoutButtons();
  FillRectColor(canvas, ClientRect(), FColor);
  const TKyTextures& textures = FLookAndFeel.Textures;
  TilePicture(&canvas, &textures.Background, w, h, 0, 0, FColor);

  auto drawTexture = [&](const TKyTexture& texture, bool right) {
    const TPicture& image = texture.Image;
    if (!image.Assigned()) return;
    int x = right ? w - image.Width() : 0;
    int y = texture.VerticalAlign ? h / 2 - image.Height() / 2 : 0;
    x += kit::KyScale(texture.Margins.Left - texture.Margins.Right);
    y += kit::KyScale(texture.Margins.Top - texture.Margins.Bottom);
    canvas.Draw(x, y, *image.Graphic());
  };
  drawTexture(textures.LeftTexture, false);
  drawTexture(textures.RightTexture, true);
  const TKyTextureEx& middle = textures.MiddleTexture;
  if (middle.Image.Assigned() && middle.RepeatArea.Width <= 0) {
    const TPicture& image = middle.Image;
    int y = middle.VerticalAlign ? h / 2 - image.Height() / 2 : 0;
    y += kit::KyScale(middle.Margins.Top - middle.Margins.Bottom);
    canvas.Draw(w / 2 - image.Width() / 2, y, *image.Graphic());
  }

  const TKyGlyph& icon = FLookAndFeel.Icon;
  if (icon.Glyph.Assigned()) {
    const TKyMargins& m = icon.Margins;
    canvas.Draw(kit::KyScale(m.Left - m.Right),
                kit::KyScale(m.Top - m.Bottom) + h / 2 - icon.Glyph.Height() / 2,
                *icon.Glyph.Graphic());
  }

  for (const auto& entry : FButtons) {
    if (entry->Rect().Left == -1) continue;
    DrawSystemButton(*entry);
  }
  FButtonsWidth += kit::KyScale(8);

  const TKyCaption& caption = FLookAndFeel.Caption;
  if (caption.CaptionMode == cmText && !FCaption.empty()) {
    DrawTitle();
  } else if (caption.CaptionMode == cmImage && caption.Image.Assigned()) {
    const TKyMargins& m = caption.Margins;
    const TPicture& image = caption.Image;
    canvas.Draw(kit::KyScale(m.Left - m.Right) + w / 2 - image.Width() / 2,
                kit::KyScale(m.Top - m.Bottom) + h / 2 - image.Height() / 2, *image.Graphic());
  }
}

void TKyCustomCaptionBar2::DrawSystemButton(const TKyButtonObj& entry) {
  TCanvas& canvas = Canvas();
  const TKyButton& button = entry.Button();
  const TRect& r = entry.Rect();
  const bool active = entry.State() == msActive;
  const TColor color = active ? button.Active.Color : button.Hover.Color;
  const auto opacity = uint8_t(active ? (button.Active.Alpha & 0xFF) : entry.AnimationAlpha());
  if (opacity != 0 && color != clNone && r.Width() > 0 && r.Height() > 0) {
    TBitmap buffer;
    InitBitmap32(&buffer, r.Width(), r.Height());
    const uint32_t pixel = kit::PremultipliedPixel(color & 0xFFFFFF, opacity);
    GdiFlush();
    for (int y = 0; y < buffer.Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(buffer.ScanLine(y));
      std::fill(row, row + buffer.Width(), pixel);
    }
    DrawBitmap32(canvas, buffer, r.Left, r.Top);
  }
  const TKyButtonGlyph& glyph = button.Glyph;
  if (!glyph.Glyph.Assigned()) return;
  TBitmap buffer = GraphicToBitmap32(*glyph.Glyph.Graphic());
  if (glyph.Fill) {
    const TColor tint =
        BlendColors(glyph.FillOptions.Normal, glyph.FillOptions.Hover, entry.AnimationAlpha());
    if (tint != clNone) TintBitmap32(&buffer, tint);
  }
  DrawBitmap32(canvas, buffer, r.Left + r.Width() / 2 - buffer.Width() / 2,
               r.Top + r.Height() / 2 - buffer.Height() / 2);
}

void TKyCustomCaptionBar2::DrawTitle() {
  TCanvas& canvas = Canvas();
  canvas.Font = Font();
  canvas.Brush.Style = bsClear;
  std::wstring text = FCaption;
  if (FLookAndFeel.Caption.UpperCase && !text.empty()) {
    // Locale-aware upper case, as the user's language has it.
    CharUpperBuffW(text.data(), DWORD(text.size()));
  }
  TRect rect = kit::CaptionTitleRect(Width(), Height(), canvas.TextWidth(text),
                                     canvas.TextHeight(text), FButtonsWidth);
  canvas.DrawText(text, rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
}
