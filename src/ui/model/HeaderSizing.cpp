#include "ui/model/HeaderSizing.h"

#include <algorithm>
#include <cstdlib>

namespace HeaderSizing {

namespace {

int Bounded(int width, int minWidth, int maxWidth) {
  if (maxWidth >= minWidth) width = std::min(width, maxWidth);
  return std::max(width, minWidth);
}

}  // namespace

int EdgeAt(std::span<const int> widths, int x, int fixed, int grip) {
  int found = -1;
  int nearest = grip + 1;
  int right = 0;
  for (int i = 0; i < int(widths.size()); ++i) {
    right += widths[size_t(i)];
    const int distance = std::abs(x - right);
    if (i != fixed && distance < nearest) {
      found = i;
      nearest = distance;
    }
  }
  return found;
}

int DraggedWidth(int startWidth, int startX, int x, int minWidth, int maxWidth) {
  return Bounded(startWidth + (x - startX), minWidth, maxWidth);
}

int FittedWidth(std::span<const int> contentWidths, int minWidth, int maxWidth) {
  const int widest = contentWidths.empty()
                         ? minWidth
                         : *std::max_element(contentWidths.begin(), contentWidths.end());
  return Bounded(widest, minWidth, maxWidth);
}

int RoomFor(std::span<const int> widths, int column, int clientWidth, int fixed, int fixedMin) {
  int others = 0;
  for (int i = 0; i < int(widths.size()); ++i) {
    if (i == column) continue;
    others += i == fixed ? fixedMin : widths[size_t(i)];
  }
  return clientWidth - others;
}

}  // namespace HeaderSizing
