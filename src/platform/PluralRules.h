// Which plural form a count takes in each language the program ships, numbered as the
// language's catalogue orders its forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The form for count in language ("de", "pt_BR", "ru"); English's rule for a language without
// one of its own.
size_t PluralForm(std::string_view language, uint64_t count);
// How many forms the language has.
size_t PluralFormCount(std::string_view language);
// The rule as a catalogue's Plural-Forms header writes it, so the files can be checked against
// the rule the program applies.
std::string_view PluralFormsHeader(std::string_view language);
