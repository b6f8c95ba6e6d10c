// The probe catalogue and its life cycle.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "probes/UntRegistryPatcherObject.h"
#include "probes/UntServicesPatcherObject.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

// The catalogue: empty until CreateRules, empty again after FreeRules. Nothing changes them in
// between, so workers may read them without a lock.
// The registry probes in catalogue order.
extern std::unique_ptr<TRegistryPatcherList> RegistryPatcherList;
// The 11 task folders with their wanted task names, in catalogue order.
extern std::unique_ptr<TTaskSchedulerPatcherList> TaskSchedulerPatcherList;
// The 8 service names, in catalogue order.
extern std::unique_ptr<TServicesPatcher> ServicesPatcher;

// Start-up, on the installed platform: creates the three containers, then loads the registry
// probes, the task folders and the service names, in that order. Reads nothing from the system
// but the Windows-10 test.
void CreateRules();
// Exit: frees the registry probes, then the task folders, then the services, each global set
// to empty before its object is freed. No worker may still use a probe.
void FreeRules();

// Empties the list, then appends the registry probes, all with the given create-key flag, reading
// and writing through the given registry. Reads nothing from the registry.
void LoadRegistryRules(TRegistryPatcherList& list, IRegistry& registry, bool createKey);
// Fills RegistryPatcherList on the installed platform, with the Windows-10 test as create-key
// flag.
void LoadRegistryRules();
// The English names of the registry probes in catalogue order, before translation: what stays
// the same whatever language the names are shown in.
std::vector<std::wstring_view> RegistryRuleNames();

// Empties the list, then appends the 11 folders with their wanted names, reaching the tasks
// through the given scheduler.
void LoadTaskSchedulerRules(TTaskSchedulerPatcherList& list, ITaskScheduler& scheduler);
// Fills TaskSchedulerPatcherList on the installed platform.
void LoadTaskSchedulerRules();

// Clears the patcher, then adds the 8 service names.
void LoadServicesRules(TServicesPatcher& patcher);
// Fills ServicesPatcher.
void LoadServicesRules();

// In the unit's namespace: the system's <versionhelpers.h> has a function of the same name.
namespace UntRules {
// The installed platform's Windows-10 test.
bool IsWindows10OrGreater();
}  // namespace UntRules
