// The rounded rectangle a rounded panel fills, as pixel coverage: the shape spans pixel edges
// 0..Width-1 and 0..Height-1 (its last column and row stay clear, as the panels were always
// drawn), its corners quarter circles of the given diameter. Coverage is the part of a pixel's
// square inside the shape, sampled 8 x 8, as 0..255.
#pragma once

#include <cstdint>
#include <span>

#include "ui/model/UiTypes.h"

namespace kit {

struct TRoundRectShape {
  int Width = 0;
  int Height = 0;
  int Diameter = 0;
};

// The diameter the shape can have: at most its drawn width and height, never below 0.
int RoundRectDiameter(const TRoundRectShape& shape);
uint8_t RoundRectCoverage(const TRoundRectShape& shape, int x, int y);
// The side of the square at each corner outside which every pixel of the shape is covered
// whole (within the shape's edges) and every pixel of the clear column and row is empty.
int RoundRectCornerSide(const TRoundRectShape& shape);
// Row y of the shape's picture, premultiplied: rgb at alpha scaled by each pixel's coverage,
// for the pixels x = first .. first + row.size() - 1.
void FillRoundRectRow(std::span<uint32_t> row, const TRoundRectShape& shape, int y, int first,
                      TColor rgb, uint8_t alpha);

}  // namespace kit
