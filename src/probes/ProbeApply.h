// Applying probes in one run, as the command line and the program both do. Every registry value
// in every view is read and decided first and all the writes go to the change journal with one
// flush before the first is made; then each probe is written and read back in turn. Every probe
// is attempted whatever happened to the others, and every value of a probe whatever happened to
// its other values: a value that cannot be written fails its probe, naming the key and the reason.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/JournalFormat.h"
#include "platform/Platform.h"
#include "probes/ProbeConnections.h"
#include "probes/RegistryReadBack.h"
#include "probes/UntRegistryPatcherObject.h"
#include "probes/UntServicesPatcherObject.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

// The probe a listing found, owned by the catalogue; none for a group. Its alternative is the
// probe's class, so that it is taken by its kind without a cast.
using TProbeRef =
    std::variant<std::monostate, TRegistryPatcher*, TTaskSchedulerItem*, TServicesItem*>;

// A probe as a run names it, owned elsewhere: a registry probe; a task by its folder and name;
// a service by its name. None of the three for nothing at all.
struct TProbeTarget {
  const TRegistryPatcher* Registry = nullptr;
  TTaskSchedulerPatcher* Folder = nullptr;
  std::wstring TaskName;
  IServiceControl* Services = nullptr;
  std::wstring ServiceName;
};
TProbeTarget TargetOf(const TProbeRef& AProbe);

enum class TApplyResult : uint8_t {
  Changed,
  WouldChange,  // a dry run
  Already,      // every value in every view, the task or the service already so
  NotPresent,   // the task or the service is not installed
  Failed,
  NotAttempted,  // the run was stopped before this probe
};

// One value written in one view (or, in a dry run, one that would be).
struct TValueWrite {
  const TRegistryPatch* Patch = nullptr;
  uint32_t View = 0;
  std::optional<TRegValue> Before;  // empty when the value was absent
  TRegValue After;
};

struct TProbeApplied {
  TApplyResult Result = TApplyResult::NotAttempted;
  std::string Error;  // why it failed: each value that could not be read or written, and why
  std::vector<TValueWrite> Writes;
};

struct TApplyRun {
  TPatchMode Mode = pmPatch;
  // Changes nothing and journals nothing: reads with read rights only and tells what would be
  // written.
  bool DryRun = false;
  // Asked before each probe is written, with its index; false stops the run there.
  std::function<bool(size_t)> BeforeEach;
  // Told after each probe, with its index and what happened to it.
  std::function<void(size_t, const TProbeApplied&)> AfterEach;
  // When set, a registry value is read and written only in the views it accepts (given as
  // JournalAddressOf names them): mending some values of a probe leaves its others as they are.
  std::function<bool(const TJournalChange&)> OnlyValues;
};

// Where a value in a view is, as the change journal records it (kind, root, account, view, path,
// name; no data).
TJournalChange JournalAddressOf(const TRegistryPatch& APatch, uint32_t AView);

// The probes in order, one result each. The journal is the platform's, when it keeps one: a
// journal that cannot record the writes ahead lets nothing be written (each write raises its
// error and fails its probe).
std::vector<TProbeApplied> ApplyProbes(std::span<const TProbeTarget> AProbes, const TApplyRun& ARun,
                                       IPlatform& APlatform, TProbeConnections& AConnections);
