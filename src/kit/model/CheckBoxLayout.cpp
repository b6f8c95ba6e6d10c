#include "kit/model/CheckBoxLayout.h"

TCheckBoxLayout CheckBoxLayout(const TCheckBoxLayoutInput& in, bool picturesShown) {
  if (!picturesShown) return {};
  const int m = in.BorderMargin;
  const int c = in.CaptionMargin;
  const int iw = in.PictureWidth;
  const int gw = in.GlyphWidth;
  const int w = in.ClientWidth;
  const int g = in.Gap;
  if (in.Position == cbpLeft) {
    if (!in.HaveGlyph) return {0, m, m + iw + c, 0, g};
    if (in.GlyphPosition == gpBeforeCheckBox) return {m, m + gw + g, m + gw + g + iw + c, 0, g};
    return {m + iw + g, m, m + iw + g + gw + c, 0, g};
  }
  if (!in.HaveGlyph) return {0, w - iw - m, c, iw - m + 2 * g, iw + m + g};
  if (in.GlyphPosition == gpBeforeCheckBox) {
    return {g, w - iw - m, gw + 2 * g, iw - m + 2 * g, iw + m + g};
  }
  return {w - gw - g, w - gw - g - iw - m, c, iw - m + gw + 3 * g, iw + m + gw + 2 * g};
}

bool CheckBoxClickChanges(bool enabled, TCheckBoxType type, bool otherRadioChecked) {
  if (!enabled) return false;
  if (type == ctRadioBox && !otherRadioChecked) return false;
  return true;
}

TGifTick CheckBoxGifTick(int curCount, int maxCount) {
  if (curCount >= maxCount) return TGifTick::End;
  if (curCount == 0) return TGifTick::CountOnly;
  return TGifTick::NextFrame;
}
