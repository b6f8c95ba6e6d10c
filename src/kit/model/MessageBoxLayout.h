// The message box's layout inside its core area, its height, the split of the body at the list
// marker, the buttons' places and what the keyboard does.
#pragma once

#include <string>
#include <vector>

#include "kit/model/JustifyLines.h"
#include "ui/model/DpiScale.h"
#include "ui/model/UiTypes.h"

inline constexpr wchar_t kMessageBoxListMarker[] = L"%(LIST)%";

struct TMessageBoxText {
  std::wstring Body;
  std::wstring Footer;
  bool ShowList = false;
};
// With a list and the marker in the content, the text before the first marker, the list, then
// the text after it; otherwise all of the content and no list.
TMessageBoxText SplitMessageBoxContent(const std::wstring& content, bool haveList);

// Sizes in device pixels; the margins between the parts are at 96 dpi, scaled by Scale.
struct TMessageBoxLayoutInput {
  TDpiScale Scale;
  int ClientWidth = 477;
  int IconWidth = 0;  // 0 x 0 when there is no icon
  int IconHeight = 0;
  int TitleHeight = 22;
  int BodyHeight = 0;
  bool ShowList = false;
  int ListCount = 0;
  int ListItemHeight = 25;
  int FooterHeight = 0;
  int BottomHeight = 45;
  int CaptionHeight = 41;
  int MinHeight = 140;
};

struct TMessageBoxLayout {
  TRect Icon;
  TRect Title;
  TRect Body;
  TRect List;
  TRect Footer;
  int ClientHeight = 0;
};
TMessageBoxLayout MessageBoxLayout(const TMessageBoxLayoutInput& input);

// Left edges of buttons of the given widths, the first flush right, each next one to the left
// of the one before.
std::vector<int> MessageBoxButtonLefts(int clientWidth, const std::vector<int>& widths);

// One row of the list: a line of an entry wrapped to the list's width. Rows of one entry after
// its first are drawn indented.
struct TMessageBoxListRow {
  std::wstring Text;
  int Entry = 0;
  bool Continued = false;
  friend bool operator==(const TMessageBoxListRow&, const TMessageBoxListRow&) = default;
};
inline constexpr int kMessageBoxListIndent = 16;  // at 96 dpi
// The entries wrapped to the width in the measurer's (device) pixels, none of their text lost: a
// line breaks at its last space or after its last backslash or slash (a registry path), whichever
// comes later, else after its last character that fits; every row holds at least one. Indented
// rows have the indent at the scale less room.
std::vector<TMessageBoxListRow> WrapMessageBoxList(const std::vector<std::wstring>& entries,
                                                   int width, TDpiScale scale,
                                                   TTextMeasurer& measurer);

enum class TMessageBoxKey { None, DefaultButton, Close };
// Enter answers with the default (first) button, Escape closes as the close button does.
TMessageBoxKey MessageBoxKeyAction(unsigned virtualKey);
