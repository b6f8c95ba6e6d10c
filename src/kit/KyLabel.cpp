#include "kit/KyLabel.h"

#include <shlwapi.h>

#include "kit/KyCommon.h"
#include "kit/model/LabelHue.h"

TKyCustomLabel::TKyCustomLabel(TWinControl* parent) : TKyControl(parent), FLookAndFeel(*this) {
  SetDoubleBuffered(true);
  FHue.SetInterval(100);
  FHue.OnTimer = [this] { HueTick(); };
  FLabelWnd = std::make_unique<TKyLabelWnd>(*this);
}

TKyCustomLabel::~TKyCustomLabel() {
  FHue.SetEnabled(false);
  FLabelWnd.reset();
}

void TKyCustomLabel::SetCaption(const std::wstring& caption) {
  if (StoreChanged(FCaption, caption)) Invalidate();
}

void TKyCustomLabel::SetLabelColor(TColor color) {
  if (StoreChanged(FColor, color)) Invalidate();
}

void TKyCustomLabel::SetTransparent(bool on) {
  if (StoreChanged(FTransparent, on)) Invalidate();
}

void TKyCustomLabel::SetEllipsisPosition(TEllipsisPosition position) {
  if (StoreChanged(FEllipsisPosition, position)) Invalidate();
}

void TKyCustomLabel::SetLabelEnabled(bool enabled) {
  if (StoreChanged(FEnabled, enabled)) Invalidate();
}

void TKyCustomLabel::SetHue(bool on) {
  FHue.SetEnabled(on);
  Invalidate();
}

void TKyCustomLabel::HueTick() {
  const THueTick tick = LabelHueTick(FHueValue, FHueUp);
  FHueValue = tick.Value;
  FHueUp = tick.Up;
  FHueColor = ColorHLSToRGB(WORD(FHueValue), 150, 130);
  Invalidate();
}

void TKyCustomLabel::OnMouseEnter() {
  if (FHovered) return;
  FHovered = true;
  Invalidate();
}

void TKyCustomLabel::OnMouseLeave() {
  if (!FHovered) return;
  FHovered = false;
  Invalidate();
}

void TKyCustomLabel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  if (FTransparent)
    DrawParentBackground(this, canvas.Handle(), false, 0, 0);
  else
    FillRectColor(canvas, ClientRect(), FColor);
  canvas.Brush.Style = bsClear;
  canvas.Font = FLookAndFeel.HoverSupport() && FHovered ? FLookAndFeel.FontHover()
                                                        : FLookAndFeel.FontNormal();
  if (FHue.Enabled() && FEnabled) canvas.Font.SetColor(FHueColor);
  if (!FEnabled) canvas.Font.SetColor(FLookAndFeel.DisabledFont());
  std::wstring text = FCaption;
  if (FLookAndFeel.UpperCase()) CharUpperBuffW(text.data(), DWORD(text.size()));
  const int tw = canvas.TextWidth(text);
  const int th = canvas.TextHeight(text);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  if (FEllipsisPosition == epPathEllipsis) flags |= DT_PATH_ELLIPSIS;
  if (FEllipsisPosition == epEndEllipsis) flags |= DT_END_ELLIPSIS;
  if (FEllipsisPosition == epWordEllipsis) flags |= DT_WORD_ELLIPSIS;
  const int width = FLookAndFeel.AutoSize() ? tw + 5 : Width();
  if (width != Width() || th + 2 != Height()) SetBounds(Left(), Top(), width, th + 2);
  TRect r{0, 0, Width(), Height()};
  canvas.DrawText(text, r, flags);
  canvas.Unlock();
}
