// Reading a registry probe's values in each view without changing anything: what `list` shows
// for every value, what a dry run predicts from, and how a change is checked after it was made.
#pragma once

#include <optional>
#include <string>

#include "platform/OsError.h"
#include "platform/Registry.h"
#include "probes/UntRegistryPatcherObject.h"

struct TViewReading {
  uint32_t View = 0;  // RegAccess::Wow64_32Key or Wow64_64Key
  bool KeyPresent = false;
  bool ValuePresent = false;
  TRegValue Value;
  // psUnknown when the key or the value is missing or the value could not be read.
  TPatchStatus Status = psUnknown;
  // Why the key could not be opened (KeyPresent false) or the value read or judged (a value of
  // the wrong type).
  std::optional<EOSError> Error;
};

// Opens the patch's key in the view for reading only; never creates or writes.
TViewReading ReadPatchInView(IRegistry& registry, const TRegistryPatch& patch, uint32_t view);

// The status Status() would report, without its side effects: with createKey a missing key or
// value counts as holding the default value, as the first read would write it. Raises EOSError
// on a value of the wrong type.
TPatchStatus PredictPatchStatus(IRegistry& registry, const TRegistryPatch& patch, bool createKey);

// "32-bit view" / "64-bit view".
const char* ViewName(uint32_t view);
// The stored data in words: the number of a DWORD, the text of a string, else its type.
std::wstring ValueText(const TRegValue& value);
