// The width of the probes view's bar buttons (Refresh, Unfix All, Fix All).
#pragma once

#include "ui/model/DpiScale.h"

namespace BarButtons {

inline constexpr int DesignedWidth = 100;
inline constexpr int GlyphWidth = 16;
// Left of the glyph, between glyph and caption, right of the caption (the bar button look).
inline constexpr int Margins = 8 + 8 + 8;

// The designed width, or more when the caption (a translation longer than the English) needs
// it: a caption is never cut. The caption's width is measured in device pixels at the scale.
constexpr int Width(int captionWidth, TDpiScale scale = TDpiScale()) {
  const int needed = scale.Scale(Margins + GlyphWidth) + captionWidth;
  const int designed = scale.Scale(DesignedWidth);
  return needed > designed ? needed : designed;
}

}  // namespace BarButtons
