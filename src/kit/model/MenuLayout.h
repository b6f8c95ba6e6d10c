// The popup menu's rows and geometry: which items become rows (separators folded, header items,
// hidden items, auto-check items), the window's size with scrolling when the work area is too
// low, its place kept inside the work area, the scroll state, and moving through the rows with
// the keyboard.
#pragma once

#include <string>
#include <vector>

#include "ui/model/DpiScale.h"
#include "ui/model/UiTypes.h"

enum class TMenuRowKind { Normal, Checkbox, Separator, Header, ScrollUp, ScrollDown };

// One top-level item of the menu as the rows need it.
struct TMenuSourceItem {
  std::wstring Caption;
  bool Visible = true;
  bool Enabled = true;
  bool AutoCheck = false;
  bool Checked = false;
  int ImageIndex = -1;
};

struct TMenuRow {
  std::wstring Caption;
  TMenuRowKind Kind = TMenuRowKind::Normal;
  int Source = -1;  // index of the item it stands for
  bool Enabled = true;
  bool Checked = false;
  int ImageIndex = -1;
};

struct TMenuCaption {
  std::wstring Text;
  TMenuRowKind Kind = TMenuRowKind::Normal;
};
// Ampersands removed and spaces trimmed; "-" is a separator, a leading "*" a header.
TMenuCaption MenuCaption(const std::wstring& caption);

// Rows from the items (captions already upper-cased where the look asks for it): hidden items
// leave no row unless they are separators; a separator never comes first or after another.
std::vector<TMenuRow> BuildMenuRows(const std::vector<TMenuSourceItem>& items);

struct TMenuGeometry {
  int Width = 0;
  int Height = 0;
  bool ScrollVisible = false;
  int MaxVisibleItems = 0;  // rows the window holds while scrolling, scroll rows included
};
// Every size in device pixels; the gaps around the image and the caption (8 and 16 at 96 dpi)
// are scaled by the scale.
TMenuGeometry MenuGeometry(int rowCount, int itemHeight, int margin, int imageWidth,
                           int maxCaptionWidth, int minWidth, int workAreaHeight,
                           TDpiScale scale = TDpiScale());

// The window's top-left: moved left and up so that it ends inside the work area, unless it is
// to stay where asked.
TPoint PlaceMenu(TPoint requested, int width, int height, const TRect& workArea, bool stayAligned);

struct TMenuScrollState {
  bool CanScrollUp = false;
  bool CanScrollDown = false;
};
TMenuScrollState MenuScrollState(int scrollPos, int rowCount, int maxVisibleItems);
// The largest scroll position: the last row is then the last one shown.
int MenuLastScrollPos(int rowCount, int maxVisibleItems);

// The next row the keyboard lands on from `current` (-1 for none) going down (+1) or up (-1),
// skipping separators, headers and disabled rows, wrapping round; -1 when no row can be chosen.
int NextMenuRow(const std::vector<TMenuRow>& rows, int current, int direction);
