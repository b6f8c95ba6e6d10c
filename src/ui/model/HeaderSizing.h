// How the mouse sizes the tree's columns: which column edge is under the pointer, the width a
// drag gives, and the width that shows a column's widest content whole.
#pragma once

#include <span>

namespace HeaderSizing {

// How far either side of a column's right edge the pointer grips it, at 96 dpi.
inline constexpr int EdgeGrip = 3;

// The column whose right edge lies within grip of x (the nearest; the left one of two equally
// near), or -1. fixed is a column whose edge does not move (the one that takes the room the
// others leave), or -1. Widths, x and grip in device pixels.
int EdgeAt(std::span<const int> widths, int x, int fixed, int grip = EdgeGrip);

// A column's width while its edge is dragged from startX to x: the width at the press plus the
// distance moved, no less than minWidth and, when maxWidth is not below minWidth, no more than
// maxWidth.
int DraggedWidth(int startWidth, int startX, int x, int minWidth, int maxWidth);

// The width that shows the widest content whole, within the same bounds as a drag.
int FittedWidth(std::span<const int> contentWidths, int minWidth, int maxWidth);

// The most a column may take of clientWidth: what the other columns leave, the column that
// takes the rest (fixed, or -1) counted at its minimum fixedMin.
int RoomFor(std::span<const int> widths, int column, int clientWidth, int fixed, int fixedMin);

}  // namespace HeaderSizing
