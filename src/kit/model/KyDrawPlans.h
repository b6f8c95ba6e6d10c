// Where the kit's repeated and hand-set drawings go: the copies of a tiled picture and the
// pixels of the small arrow. The Win32 side draws what these plans say.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/model/UiTypes.h"

namespace kit {

struct TTilePlan {
  int Columns = 0;
  int Rows = 0;
  TPoint First;  // the top-left copy
};

// The copies that cover width x height with a pw x ph picture shifted left and up by the
// offsets: one column and row more than fit, and two rows when the picture is taller than the
// area; more when an offset larger than the picture would leave the far edge bare, and the
// first copy moved back by whole pictures when a negative offset would leave the near edge
// bare. Nothing for an empty picture.
TTilePlan TileGrid(int pw, int ph, int width, int height, int offsetX = 0, int offsetY = 0);

struct TArrowPixel {
  int X = 0;  // from the arrow box's top-left
  int Y = 0;
  // Set: the arrow colour. Soften: BlendColors(arrow colour, current pixel, 222).
  enum TKind : uint8_t { Set, Soften } Kind = Set;
};

// The pixels of the arrow in its 9 x 5 (or 5 x 9) box, in drawing order; empty for a direction
// that is not one of TArrowDirection.
std::vector<TArrowPixel> ArrowPixels(uint8_t direction);

}  // namespace kit
