#include "kit/model/KyCaptionBarLayout.h"

#include <algorithm>

#include "kit/model/KyScale.h"

namespace kit {

TCaptionButtonsLayout LayoutCaptionButtons(const TCaptionButtonsInput& in) {
  TCaptionButtonsLayout layout;
  const int bw = in.ButtonWidth;
  int bh = in.ButtonHeight <= 0 ? in.Height : in.ButtonHeight;
  bh = std::min(bh, in.Height);
  int top = bh != in.Height && in.VerticalCenter ? in.Height / 2 - bh / 2 : 0;
  int x = in.Width + in.Margins.Left - in.Margins.Right;
  top += in.Margins.Top - in.Margins.Bottom;
  const TCaptionEntry order[] = {ceClose, in.Maximized ? ceRestore : ceMaximize, ceMinimize};
  bool placed = false;
  for (const TCaptionEntry entry : order) {
    if (!in.Visible[size_t(entry)]) continue;
    layout.Rects[size_t(entry)] = TRect::Bounds(x - bw, top, bw, bh);
    x -= bw;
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
  if (value == KyScale(45)) return value;
  return std::max(value, KyScale(50));
}

TRect CaptionTitleRect(int barWidth, int barHeight, int textWidth, int textHeight,
                       int buttonsWidth) {
  const int w = std::max(0, std::min(textWidth, barWidth - 2 * buttonsWidth));
  return TRect::Bounds(barWidth / 2 - w / 2, barHeight / 2 - textHeight / 2, w, textHeight);
}

}  // namespace kit
