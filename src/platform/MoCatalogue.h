// Reads a compiled message catalogue (the .mo files msgfmt writes) into the translation table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/Translation.h"

// The catalogue in bytes, either byte order; nullopt when the data is not a catalogue or any of
// its tables or texts lies outside it. The header entry (the empty text) is left out; a text with
// a plural keeps one translation per form, keyed by its singular.
std::optional<Translation::TCatalogue> ParseMoCatalogue(std::span<const uint8_t> bytes,
                                                        std::string_view language);
