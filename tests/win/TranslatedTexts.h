// What the tests of the translated texts share: the languages (English first), loading one as
// the program does, and the text as a control draws it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ViewTestSupport.h"
#include "platform/LanguageChoice.h"
#include "platform/memory/MemoryMachine.h"
#include "platform/win32/Win32Language.h"
#include "probes/UntRules.h"
#include "shell/UntColors.h"

// The text as the control draws it: a button's "&" marks the key and takes no room.
inline std::wstring Drawn(std::wstring text, bool upper) {
  text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
  if (upper) CharUpperBuffW(text.data(), DWORD(text.size()));
  return text;
}

// The program's faces and colours, an in-memory Windows 10 machine with the catalogue, and
// English again at the end.
class TranslatedTextsFit : public testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramFonts();
    LoadColors(false);
    FMachine.SetWindows10(true);
    CreateRules();
  }
  void TearDown() override {
    LoadTranslation("");
    FreeRules();
    SetCurrentPlatform(FPrevious);
  }

  // English, then every shipped language.
  static std::vector<std::string> Languages() {
    std::vector<std::string> languages{""};
    for (std::string_view language : ShippedLanguages()) languages.emplace_back(language);
    return languages;
  }
  static void Load(const std::string& language) {
    ASSERT_EQ(LoadTranslation(language), !language.empty()) << language;
  }

  TMemoryMachine FMachine;
  IPlatform* FPrevious = SetCurrentPlatform(&FMachine);
};
