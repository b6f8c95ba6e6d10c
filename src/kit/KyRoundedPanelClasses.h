// The rounded panel's look: the shape's colour and opacity, corner size and border.
#pragma once

#include "ui/model/UiTypes.h"

namespace KyRoundedPanelClasses {

class TKyLookAndFeel {
 public:
  bool operator==(const TKyLookAndFeel&) const = default;

  TColor BackgroundColor = clWhite;
  int BackgroundAlpha = 200;  // painted kept inside 0..255
  int BorderRadius = 8;
  int BorderWidth = 0;
  TColor BorderColor = clNone;  // clNone: no border
};

}  // namespace KyRoundedPanelClasses
