// The width of the bar buttons (the probes view's Refresh, Unfix All and Fix All, the
// Windows-version view's Continue Anyway).
#pragma once

#include "ui/model/DpiScale.h"

namespace BarButtons {

inline constexpr int DesignedWidth = 100;
inline constexpr int GlyphWidth = 16;
// Left of the glyph, between glyph and caption, right of the caption (the bar button look).
inline constexpr int Margins = 8 + 8 + 8;

// The designed width, or more when the caption (a translation longer than the English) needs
// it: a caption is never cut. The caption's width and the result are device pixels at the
// scale; the designed width is at 96 dpi.
constexpr int Width(int captionWidth, TDpiScale scale = TDpiScale(),
                    int designedWidth = DesignedWidth) {
  const int needed = scale.Scale(Margins + GlyphWidth) + captionWidth;
  const int designed = scale.Scale(designedWidth);
  return needed > designed ? needed : designed;
}

}  // namespace BarButtons
