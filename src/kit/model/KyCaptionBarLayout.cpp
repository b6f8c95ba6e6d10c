#include "kit/model/KyCaptionBarLayout.h"

#include <algorithm>

namespace kit {

TCaptionButtonsLayout LayoutCaptionButtons(const TCaptionButtonsInput& in) {
  TCaptionButtonsLayout layout;
  const TDpiScale& scale = in.Scale;
  int bh = in.ButtonHeight <= 0 ? in.Height : scale.Scale(in.ButtonHeight);
  bh = std::min(bh, in.Height);
  int top = bh != in.Height && in.VerticalCenter ? in.Height / 2 - bh / 2 : 0;
  top += scale.Scale(in.Margins.Top - in.Margins.Bottom);
  // How far the next button's right edge is from the bar's right edge, at 96 dpi.
  int fromRight = in.Margins.Right - in.Margins.Left;
  int x = in.Width - scale.Scale(fromRight);
  const TCaptionEntry order[] = {ceClose, in.Maximized ? ceRestore : ceMaximize, ceMinimize};
  bool placed = false;
  for (const TCaptionEntry entry : order) {
    if (!in.Visible[size_t(entry)]) continue;
    fromRight += in.ButtonWidth;
    const int left = in.Width - scale.Scale(fromRight);
    layout.Rects[size_t(entry)] = {left, top, x, top + bh};
    x = left;
    placed = true;
  }
  layout.ButtonsWidth = placed ? in.Width - x : 0;
  return layout;
}

int CaptionButtonAt(const TCaptionButtonsLayout& layout, TPoint point) {
  for (size_t i = 0; i < layout.Rects.size(); ++i) {
    if (layout.Rects[i].Contains(point)) return int(i);
  }
  return -1;
}

int CaptionButtonWidthFor(int value) {
  if (value == 45) return value;
  return std::max(value, 50);
}

TRect CaptionTitleRect(int barWidth, int barHeight, int textWidth, int textHeight,
                       int buttonsWidth) {
  const int w = std::max(0, std::min(textWidth, barWidth - 2 * buttonsWidth));
  return TRect::Bounds(barWidth / 2 - w / 2, barHeight / 2 - textHeight / 2, w, textHeight);
}

}  // namespace kit
