// The hover label's look: its normal and hover fonts and its switches.
#pragma once

#include "ui/Font.h"

namespace KyLabelClasses {

class TKyLookAndFeel {
 public:
  TKyLookAndFeel();
  bool operator==(const TKyLookAndFeel&) const = default;

  TFont FontNormal;  // "Open Sans", 13 px, black, ClearType
  TFont FontHover;   // the same as the normal font
  TColor DisabledFont = RgbHex(0x979797);
  bool AutoSize = true;  // the width follows the text
  bool HoverSupport = false;
  bool UpperCase = false;
};

}  // namespace KyLabelClasses
