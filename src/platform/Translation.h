// The translation lookup: an English text in, its translation out, or the text itself when no
// translation is loaded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Translation {

// A loaded language: each English text with its translation, or with one translation per
// plural form (in the order the language's plural rule numbers them) when the text has a plural.
struct TCatalogue {
  std::string Language;  // "de", "pt_BR"; decides the plural rule
  std::map<std::wstring, std::vector<std::wstring>, std::less<>> Texts;
};

std::wstring _(std::wstring_view text);
// Marks a text kept in a table for translation where it is shown: the text itself.
constexpr std::wstring_view N_(std::wstring_view text) { return text; }
// The text for a count: the loaded language's form for count, or English's singular (count 1)
// or plural.
std::wstring _n(std::wstring_view singular, std::wstring_view plural, uint64_t count);

void LoadCatalogue(TCatalogue catalogue);
// Replaces the loaded translations (English text to translated text); an empty map unloads.
void Load(const std::map<std::wstring, std::wstring>& translations);

// The language loaded, empty for English.
std::string Language();

}  // namespace Translation
