// The probe-state colours, set once at start-up for the normal or the high-contrast scheme
// before any view copies them.
#pragma once

#include "ui/model/UiTypes.h"

extern TColor UnpatchedColor;
extern TColor UnpatchedBorderColor;
extern TColor PatchedColor;
extern TColor PatchedBorderColor;
extern TColor OptionalColor;
extern TColor OptionalBorderColor;

// AHighContrast chooses the high-contrast scheme; the text colours never change.
void LoadColors(bool AHighContrast);
