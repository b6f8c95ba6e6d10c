#include "kit/KyRoundedPanelClasses.h"

#include <algorithm>

#include "kit/KyRoundedPanel.h"

namespace KyRoundedPanelClasses {

void TKyLookAndFeel::Changed() { FOwner.Invalidate(); }

void TKyLookAndFeel::SetBackgroundColor(TColor color) {
  if (StoreChanged(FBackgroundColor, color)) Changed();
}

void TKyLookAndFeel::SetBackgroundAlpha(int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  if (alpha == FBackgroundAlpha) return;
  FBackgroundAlpha = alpha;
  Changed();
}

void TKyLookAndFeel::SetBorderRadius(int radius) {
  if (StoreChanged(FBorderRadius, radius)) Changed();
}

void TKyLookAndFeel::SetBorderWidth(int width) {
  if (StoreChanged(FBorderWidth, width)) Changed();
}

void TKyLookAndFeel::SetBorderColor(TColor color) {
  if (StoreChanged(FBorderColor, color)) Changed();
}

}  // namespace KyRoundedPanelClasses
