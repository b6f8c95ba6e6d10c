// The language the program's windows speak.
#pragma once

#include <string>

// The name of the settings value that, when it names a shipped language ("fr", "pt_BR"), is
// shown instead of Windows' display language; "en" keeps English.
inline constexpr wchar_t kLanguageSetting[] = L"Language";

// Loads the translation for the user's setting or, without one, Windows' display language;
// before any window is made. The language loaded, empty for English.
std::string LoadProgramLanguage();
