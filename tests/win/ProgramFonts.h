// The program's faces for tests that draw text as the program does.
#pragma once

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "shell/UntFontManagerObject.h"

// Registered from the test program's resources as the main window does, once per process and
// before any of them is asked for.
inline void RegisterProgramFonts() {
  EnsureApplication();
  static TFontManager fonts(L"FONTS", Application());
  static const bool loaded = [] {
    for (const wchar_t* name :
         {L"OPENSANS_REGULAR", L"OPENSANS_EXTRA_BOLD", L"OPENSANS_LIGHT", L"OPENSANS_SEMI_BOLD"}) {
      if (!fonts.loadNewFont(name, L"")) return false;
    }
    return true;
  }();
  ASSERT_TRUE(loaded);
}
