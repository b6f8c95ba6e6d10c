// The probe catalogue and its life cycle.
#pragma once

#include <memory>

#include "platform/Platform.h"
#include "probes/UntRegistryPatcherObject.h"

// The 44 registry probes in catalogue order; empty until the catalogue is created.
extern std::unique_ptr<TRegistryPatcherList> RegistryPatcherList;

// Empties the list, then appends the 44 probes, all with the given create-key flag, reading and
// writing through the given registry. Reads nothing from the registry.
void LoadRegistryRules(TRegistryPatcherList& list, IRegistry& registry, bool createKey);
// Fills RegistryPatcherList on the installed platform, with the Windows-10 test as create-key
// flag.
void LoadRegistryRules();

// The installed platform's Windows-10 test.
bool IsWindows10OrGreater();
