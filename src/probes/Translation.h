// The translation lookup: an English text in, its translation out, or the text itself when no
// translation is loaded.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Translation {

std::wstring _(std::wstring_view text);

// Replaces the loaded translations (English text to translated text); an empty map unloads.
void Load(std::map<std::wstring, std::wstring> translations);

}  // namespace Translation
