// The shadow window's geometry: where it lies around its form, its hole, its minimum size,
// where each sprite goes, which edge a point resizes, and the sprites' alpha ramps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/model/KyTypes.h"
#include "ui/model/UiTypes.h"

namespace kit {

// The form's bounds grown by the shadow thickness s and the ring width bw on every side.
TRect ShadowBoundsAround(const TRect& form, int s, int bw);
// The form's bounds inside a shadow window's bounds.
TRect FormBoundsInside(const TRect& shadow, int s, int bw);
// The hole in a w x h shadow window, in window coordinates: exactly where the form is.
TRect ShadowHole(int w, int h, int s, int bw);
// The shadow window's minimum size along one axis from the form's minimum (0: none).
int ShadowMinimumSize(int formMinimum, int s, int bw);

// WM_NCHITTEST answers (HTTOPLEFT...); "near" is less than the grip (19 px at 96 dpi) from an
// edge.
inline constexpr int kShadowGripDistance = 19;
int ShadowHitTest(TPoint point, const TRect& window, int grip = kShadowGripDistance);

// Where the eight sprites go on a w x h scene, in drawing order T, B, L, R, TL, TR, BL, BR;
// edges are stretched to the given size. A sprite of size 0 x 0 is skipped by the painter.
struct TSpriteSizes {
  TPoint T, B, L, R, TL, TR, BL, BR;  // X = width, Y = height
};
struct TSpritePlacement {
  int Sprite = 0;  // 0..7 in the order above
  TRect Target;
};
std::vector<TSpritePlacement> SpritePlacements(const TSpriteSizes& sizes, int w, int h);

// The alpha of each edge row from the outer edge towards the form.
inline constexpr std::array<uint8_t, 16> kThickEdgeRamp{1,  2,  2,  4,  5,  7,  8,  11,
                                                        13, 15, 18, 21, 24, 28, 32, 36};
inline constexpr std::array<uint8_t, 7> kSlimEdgeRamp{2, 5, 10, 16, 25, 34, 46};
std::span<const uint8_t> EdgeRamp(TShadowMode mode);
// Corner sprites are square: thickness plus the quadrant that lies over the form.
int CornerSize(TShadowMode mode);
// The top-left corner sprite's alpha at (x, y): falls off with the distance from the form's
// corner, continues the edge ramps along the edges, 0 over the form. The other corners are its
// mirror images.
uint8_t TopLeftCornerAlpha(TShadowMode mode, int x, int y);

}  // namespace kit
