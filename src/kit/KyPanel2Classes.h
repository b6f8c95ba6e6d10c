// The textured panel's look: a background colour and a texture tiled from an offset.
#pragma once

#include "ui/Picture.h"
#include "ui/model/UiTypes.h"

namespace KyPanel2Classes {

class TKyRepeatRect {
 public:
  bool operator==(const TKyRepeatRect&) const = default;

  int Left = 0;  // how far the pattern is shifted, so that it continues one drawn beside
  int Top = 0;
};

class TKyTexture {
 public:
  bool operator==(const TKyTexture&) const = default;

  TPicture Picture;  // none: the colour only
  TKyRepeatRect RepeatRect;
};

class TKyLookAndFeel {
 public:
  bool operator==(const TKyLookAndFeel&) const = default;

  TColor BackgroundColor = RgbHex(0x1B2530);
  TKyTexture Texture;
};

}  // namespace KyPanel2Classes
