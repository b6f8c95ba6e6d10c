#include "LanguageChoice.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 10> kShipped = {"de", "fr", "es", "it", "pt_BR",
                                                       "pl", "nl", "tr", "ru", "uk"};

// "PT-br" -> "pt_BR": language in lower case, region in upper case, "_" between; a script part
// ("sr-Latn-RS") is dropped.
std::string Normalised(std::string_view locale) {
  std::string language, region;
  size_t part = 0;
  for (size_t start = 0; start <= locale.size(); ++part) {
    size_t end = locale.find_first_of("-_", start);
    if (end == std::string_view::npos) end = locale.size();
    const std::string_view piece = locale.substr(start, end - start);
    if (part == 0) {
      for (char c : piece) language += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (piece.size() == 2 && region.empty()) {
      for (char c : piece) region += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    start = end + 1;
  }
  return region.empty() ? language : language + "_" + region;
}

bool Ships(std::string_view language) {
  for (const auto& shipped : kShipped) {
    if (shipped == language) return true;
  }
  return false;
}

}  // namespace

std::span<const std::string_view> ShippedLanguages() { return kShipped; }

std::string ShippedLanguageFor(std::string_view locale) {
  const std::string full = Normalised(locale);
  if (Ships(full)) return full;
  const std::string language = full.substr(0, full.find('_'));
  return Ships(language) ? language : std::string();
}

std::string ChooseLanguage(std::string_view setting, std::string_view systemLocale) {
  const std::string asked = Normalised(setting);
  if (asked == "en" || asked.starts_with("en_")) return {};
  const std::string chosen = ShippedLanguageFor(setting);
  return chosen.empty() ? ShippedLanguageFor(systemLocale) : chosen;
}
