// The caption bar's arithmetic: where its system buttons go, which one a point hits, where the
// title goes, and the width its buttons are drawn.
#pragma once

#include <array>

#include "ui/model/DpiScale.h"
#include "ui/model/UiTypes.h"

namespace kit {

// Entries in the bar's list order.
enum TCaptionEntry { ceClose = 0, ceMaximize = 1, ceMinimize = 2, ceRestore = 3 };
inline constexpr TRect kHiddenButton{-1, -1, -1, -1};

// The bar's size is in device pixels; the buttons' sizes and margins are at 96 dpi. The buttons'
// edges are scaled from the bar's right edge, so they touch one another and the right edge.
struct TCaptionButtonsInput {
  int Width = 0;  // the bar's size
  int Height = 0;
  int ButtonWidth = 45;
  int ButtonHeight = 0;  // 0 or less: as high as the bar; never higher
  bool VerticalCenter = false;
  TRect Margins;  // Left, Top, Right, Bottom of the buttons' margins
  TDpiScale Scale;
  bool Maximized = false;
  std::array<bool, 4> Visible{true, true, true, true};  // list order
};

struct TCaptionButtonsLayout {
  std::array<TRect, 4> Rects{kHiddenButton, kHiddenButton, kHiddenButton, kHiddenButton};
  // The width the buttons take from the right edge (0 when none shows).
  int ButtonsWidth = 0;
};

TCaptionButtonsLayout LayoutCaptionButtons(const TCaptionButtonsInput& in);
// The first entry in list order whose rectangle holds the point; -1 for none.
int CaptionButtonAt(const TCaptionButtonsLayout& layout, TPoint point);

// The width a button is drawn for the width its look gives: the designed 45 as it is, any other
// at least 50.
int CaptionButtonWidthFor(int value);

// The title's rectangle: centred on the whole bar, at most as wide as what the buttons leave
// on both sides (buttonsWidth already includes its 8-px gap).
TRect CaptionTitleRect(int barWidth, int barHeight, int textWidth, int textHeight,
                       int buttonsWidth);

}  // namespace kit
