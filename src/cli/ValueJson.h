// Registry data and values as the command line's JSON reports write them.
#pragma once

#include <span>

#include "cli/JsonWriter.h"
#include "probes/RegistryReadBack.h"

// The stored data as JSON: a number for a DWORD, else the words of ValueText.
void WriteValueData(TJsonWriter& json, const TRegValue& value);
// The value's place, type, default and patched data, and what each view holds, as members of an
// object the caller has begun.
void WriteValueMembers(TJsonWriter& json, const TRegistryPatch& patch,
                       std::span<const TValueView> views);
