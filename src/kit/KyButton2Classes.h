// The button's look and behaviour: plain groups with their defaults, read when the button paints.
// The Active colours are kept but never painted: a pressed button shows its hover colours.
#pragma once

#include "kit/model/KyScale.h"
#include "kit/model/KyTypes.h"
#include "ui/Font.h"
#include "ui/ImageList.h"
#include "ui/Picture.h"

class TKyPictureStack;

namespace KyButton2Classes {

class TKyStateColors {
 public:
  bool operator==(const TKyStateColors&) const = default;

  TColor Normal = clNone;  // clNone: nothing painted
  TColor Hover = clNone;
  TColor Active = clNone;
};

class TKyBackground {
 public:
  bool operator==(const TKyBackground&) const = default;

  TKyStateColors Colors{RgbHex(0xFAFAFA), RgbHex(0xF1F3F3), RgbHex(0xE9EBEB)};
};

class TKyBorder {
 public:
  bool operator==(const TKyBorder&) const = default;

  int BorderWidth = 0;
  TKyStateColors Colors;
};

class TKyBorders {
 public:
  bool operator==(const TKyBorders&) const = default;

  TKyBorder BorderLeft;
  TKyBorder BorderTop;
  TKyBorder BorderRight;
  TKyBorder BorderBottom;
  bool Visible = true;
};

class TKyBehavior {
 public:
  bool operator==(const TKyBehavior&) const = default;

  bool FastClick = false;  // the second press of a double-click clicks too
};

class TKyWave {
 public:
  bool operator==(const TKyWave&) const = default;

  TColor OnNormalColor = RgbHex(0xE9EBEB);  // clNone in either: no wave
  TColor OnHoverColor = RgbHex(0xE9EBEB);
};

class TKyCaption {
 public:
  bool operator==(const TKyCaption&) const = default;

  TKyCaptionAlign Align = cpAlignLeft;
  bool Visible = true;
  bool UpperCase = false;
  int MarginLeft = 8;
  int MarginRight = 8;
  TKyStateColors Colors{RgbHex(0x626566), RgbHex(0x626566), RgbHex(0x626566)};
};

class TKyOptions {
 public:
  bool operator==(const TKyOptions&) const = default;

  TKyCaption Caption;
};

// Mode chooses the source: an image list entry, the picture, or a picture-stack entry.
class TKyGlyph {
 public:
  bool operator==(const TKyGlyph&) const = default;

  TImageList* Images = nullptr;  // not owned
  int ImageIndex = -1;
  int Margin = 8;
  TKyGlyphMode Mode = gmNone;
  TKyStateColors FillOptions;  // the tint when Fill is on
  TPicture Glyph;              // none: no glyph
  bool Fill = true;
  TKyPictureStack* Pictures = nullptr;  // not owned
};

TFont DefaultBubbleFont();

class TKyBubble {
 public:
  bool operator==(const TKyBubble&) const = default;

  int Value = 0;  // shown as "9+" above 9; below 0 as 0
  int BorderWidth = 2;
  TKyStateColors Borders;
  TKyStateColors Background;
  TKyStateColors FontColors;
  bool Visible = false;
  int BorderAlpha = 200;  // 0 to 255
  int BackgroundAlpha = 200;
  TFont Font = DefaultBubbleFont();
  int OffsetX = 0;
  int OffsetY = 0;
};

class TKyBorderBadge {
 public:
  bool operator==(const TKyBorderBadge&) const = default;

  int Width = 2;
  TKyStateColors Colors;
  bool Visible = true;
};

class TKyLookAndFeel {
 public:
  bool operator==(const TKyLookAndFeel&) const = default;

  TKyBackground Background;
  TKyBorders Borders;
  TKyWave Wave;
  TKyOptions Options;
  TKyGlyph Glyph;
  TKyBubble Bubble;
  TKyBorderBadge BorderBadge;
  TKyButtonMode ButtonMode = bmButton;
};

}  // namespace KyButton2Classes
