#include "kit/KyRoundedPanel.h"

#include <algorithm>

#include "kit/KyCommon.h"

namespace {
constexpr TColor kGray = 0x808080;
}

TKyCustomRoundedPanel::TKyCustomRoundedPanel(TWinControl* parent)
    : TKyControl(parent), FColor(kGray) {
  SetDoubleBuffered(true);
}

void TKyCustomRoundedPanel::SetTransparent(bool on) { SetAndRepaint(FTransparent, on); }

void TKyCustomRoundedPanel::SetPanelColor(TColor color) { SetAndRepaint(FColor, color); }

void TKyCustomRoundedPanel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  const bool border = FLookAndFeel.BorderWidth > 0 && FLookAndFeel.BorderColor != clNone;
  const int b = border ? kit::KyScale(FLookAndFeel.BorderWidth) : 0;
  if (FTransparent)
    DrawParentBackground(this, canvas.Handle(), false, 0, 0);
  else
    FillRectColor(canvas, ClientRect(), FColor);
  const int radius = kit::KyScale(FLookAndFeel.BorderRadius);
  const int alpha = std::clamp(FLookAndFeel.BackgroundAlpha, 0, 255);
  if (border) DrawRoundRect(canvas, ClientRect(), FLookAndFeel.BorderColor, radius, alpha);
  if (Width() - 2 * b > 0 && Height() - 2 * b > 0) {
    DrawRoundRect(canvas, TRect::Bounds(b, b, Width() - 2 * b, Height() - 2 * b),
                  FLookAndFeel.BackgroundColor, radius, alpha);
  }
  canvas.Unlock();
}
