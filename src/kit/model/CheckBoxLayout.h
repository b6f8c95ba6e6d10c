// Where the check box puts its glyph, picture and caption, and when a click may change it.
#pragma once

enum TCheckBoxPosition { cbpLeft, cbpRight };
enum TCheckBoxType { ctCheckBox, ctRadioBox };
enum TGlyphPosition { gpBeforeCheckBox, gpAfterCheckBox };

struct TCheckBoxLayoutInput {
  TCheckBoxPosition Position = cbpLeft;
  bool HaveGlyph = false;
  TGlyphPosition GlyphPosition = gpBeforeCheckBox;
  int BorderMargin = 4;   // ImgBorderMargin
  int CaptionMargin = 4;  // CaptionMarginLeft
  int Gap = 4;            // between the parts; the control passes all three in device pixels
  int PictureWidth = 0;
  int GlyphWidth = 0;
  int ClientWidth = 0;
};

struct TCheckBoxLayout {
  int GlyphX = 0;
  int PictureX = 0;
  int CaptionLeft = 0;
  int CaptionRightReserve = 0;
  int AutoSizeExtra = 0;
};
// Every value is 0 when the pictures are not shown.
TCheckBoxLayout CheckBoxLayout(const TCheckBoxLayoutInput& input, bool picturesShown);

// A radio box changes on a click only when another box of its group is checked.
bool CheckBoxClickChanges(bool enabled, TCheckBoxType type, bool otherRadioChecked);

// The animation clock: the first frame stays two ticks, frames 2..N one tick each, and the
// tick after frame N ends the animation.
enum class TGifTick { CountOnly, NextFrame, End };
TGifTick CheckBoxGifTick(int curCount, int maxCount);
