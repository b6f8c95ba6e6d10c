#include "shell/UntColors.h"

#include "shell/ProgramLook.h"

TColor UnpatchedColor = Look::NormalProbes.Unpatched;
TColor UnpatchedBorderColor = Look::NormalProbes.UnpatchedBorder;
TColor PatchedColor = Look::NormalProbes.Patched;
TColor PatchedBorderColor = Look::NormalProbes.PatchedBorder;
TColor OptionalColor = Look::NormalProbes.Optional;
TColor OptionalBorderColor = Look::NormalProbes.OptionalBorder;

void LoadColors(bool AHighContrast) {
  const Look::TProbePalette& palette =
      AHighContrast ? Look::HighContrastProbes : Look::NormalProbes;
  UnpatchedColor = palette.Unpatched;
  UnpatchedBorderColor = palette.UnpatchedBorder;
  PatchedColor = palette.Patched;
  PatchedBorderColor = palette.PatchedBorder;
  OptionalColor = palette.Optional;
  OptionalBorderColor = palette.OptionalBorder;
}
