#include "kit/KyLabelClasses.h"

#include "kit/KyLabel.h"

namespace KyLabelClasses {

TKyLookAndFeel::TKyLookAndFeel(TKyCustomLabel& owner)
    : FOwner(owner), FDisabledFont(RgbHex(0x979797)) {
  FFontNormal.SetName(L"Open Sans");
  FFontNormal.SetHeight(13);
  FFontNormal.SetColor(clBlack);
  FFontNormal.SetQuality(fqClearType);
  FFontHover = FFontNormal;
}

void TKyLookAndFeel::SetFontNormal(const TFont& font) {
  if (StoreChanged(FFontNormal, font)) FOwner.Invalidate();
}

void TKyLookAndFeel::SetFontHover(const TFont& font) {
  if (StoreChanged(FFontHover, font)) FOwner.Invalidate();
}

void TKyLookAndFeel::SetDisabledFont(TColor color) {
  if (StoreChanged(FDisabledFont, color)) FOwner.Invalidate();
}

void TKyLookAndFeel::SetAutoSize(bool on) {
  if (StoreChanged(FAutoSize, on)) FOwner.Invalidate();
}

void TKyLookAndFeel::SetUpperCase(bool on) {
  if (StoreChanged(FUpperCase, on)) FOwner.Invalidate();
}

}  // namespace KyLabelClasses
