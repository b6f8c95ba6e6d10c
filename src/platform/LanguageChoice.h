// Which of the shipped translations the program shows.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The languages a translation ships for, as their catalogues are named.
std::span<const std::string_view> ShippedLanguages();

// The shipped language for a locale name ("de-AT", "pt_BR", "fr"): the exact region first, then
// the language alone; empty (English) when neither ships. Case and "-"/"_" do not matter.
std::string ShippedLanguageFor(std::string_view locale);

// The language to show: the user's setting when it names a shipped language or English ("en",
// "en-GB"), else (no setting, or one naming a language not shipped) Windows' display language.
std::string ChooseLanguage(std::string_view setting, std::string_view systemLocale);
