// How the command line and the program's runs read and write a registry probe's values: each
// value in each view on its own, the key opened with read rights to read and with write rights to
// write, nothing created by a read. A value counts as patched only when it holds exactly the
// patched value; one that holds neither the default nor the patched value is "other".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "probes/UntRegistryPatcherObject.h"

struct TValueView {
  TPatchReading Reading;
  // What the value is, when it is present and of the patch's kind.
  std::optional<TValueState> State;
  // A key that refused reading, a value that could not be read or is of the wrong type.
  std::string Error;
};

// Reads one value in one view with read rights only.
TValueView ReadValueView(const TRegistryPatch& patch, uint32_t view);

// Whether the view must be written to reach the mode: fix writes every view that does not hold
// exactly the patched value, a missing value included; unfix writes every present value that is
// not the default and leaves an absent one alone (the feature is at the system's default then).
// Never for a view that could not be read.
bool NeedsValueWrite(TPatchMode mode, const TValueView& value);

// One view of one value as fix and unfix change it: read, written only when NeedsValueWrite says
// so, and read back once.
struct TViewChange {
  TValueView Before;
  bool Written = false;
  std::string WriteError;  // why a needed write was not made
  TValueView After;        // the reading back, after a write
};

// One view's change in two steps, so that a command can journal all its writes at once before it
// makes any. PlanValue opens the key once with the rights to read and write and reads the
// value; CommitValue writes it when NeedsValueWrite says so (creating a missing key) and reads it
// back, through the same key. A key that refuses those rights, or a plan made read-only (a dry
// run), is read with read rights alone, as ReadValueView does, and is then written only through
// WriteValueView, which tells the system's reason.
struct TPlannedValue {
  const TRegistryPatch* Patch = nullptr;
  uint32_t View = 0;
  TPatchMode Mode = pmPatch;
  TRegKey Key;            // open for reading and writing; empty when missing or read-only
  bool ReadOnly = false;  // not open for writing: refused, or asked for
  TViewChange Change;
  bool NeedsWrite() const { return NeedsValueWrite(Mode, Change.Before); }
};
TPlannedValue PlanValue(const TRegistryPatch& patch, uint32_t view, TPatchMode mode,
                        bool readOnly = false);
void CommitValue(TPlannedValue& planned);

// "absent", "unpatched" (the default), "patched" (exactly the patched value), "other" or "error".
const char* ViewWord(const TValueView& value);

// Writes the mode's value into the view, creating the key when it is missing (fix only needs
// that); opens an existing key with write rights only. Empty on success, else the reason.
std::string WriteValueView(const TRegistryPatch& patch, uint32_t view, TPatchMode mode);

// The stored data in words: the number of a DWORD, the text of a string, else its type and size.
std::wstring ValueText(const TRegValue& value);
