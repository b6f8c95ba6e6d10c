// The user's display language, and the translations the program carries as resources.
#pragma once

#include <string>
#include <string_view>

// Windows' display language for the user as a locale name ("de-DE"); empty when it has none.
std::string UserUiLocaleName();

// Loads the translation of language ("de", "pt_BR") from the program's resources; English (the
// texts as written) when language is empty or its catalogue is missing or damaged. Whether a
// translation was loaded.
bool LoadTranslation(std::string_view language);

// The resource (type and name) a language's catalogue is built into the program as.
inline constexpr wchar_t kTranslationResourceType[] = L"MO";
std::wstring TranslationResourceName(std::string_view language);
