#include "shell/UntColors.h"

TColor UnpatchedColor = RgbHex(0xF8D7DA);
TColor UnpatchedBorderColor = RgbHex(0xF5C6CB);
TColor PatchedColor = RgbHex(0xD4EDDA);
TColor PatchedBorderColor = RgbHex(0xC3E6CB);
TColor OptionalColor = RgbHex(0xFFF3CD);
TColor OptionalBorderColor = RgbHex(0xFFEEBA);

void LoadColors(bool AHighContrast) {
  UnpatchedColor = RgbHex(AHighContrast ? 0xFF4848 : 0xF8D7DA);
  UnpatchedBorderColor = RgbHex(AHighContrast ? 0xFF0D0D : 0xF5C6CB);
  PatchedColor = RgbHex(AHighContrast ? 0x6BD700 : 0xD4EDDA);
  PatchedBorderColor = RgbHex(AHighContrast ? 0x61C100 : 0xC3E6CB);
  OptionalColor = RgbHex(AHighContrast ? 0xECEC00 : 0xFFF3CD);
  OptionalBorderColor = RgbHex(AHighContrast ? 0xD2D200 : 0xFFEEBA);
}
