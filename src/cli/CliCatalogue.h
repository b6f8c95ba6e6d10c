// The catalogue as the command line sees it: every probe of the three containers in catalogue
// order, each with a stable identifier that scripts can name.
//
// Identifiers:
//   registry/<English probe name in lower case, every run of other characters than letters and
//            digits written as one hyphen>           registry/microsoft-cortana
//   task/<folder path with forward slashes>/<name>   task/Microsoft/Windows/Autochk/Proxy
//   service/<service name>                           service/DiagTrack
// They are matched without regard to the case of ASCII letters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliArguments.h"
#include "platform/Platform.h"
#include "probes/ProbeApply.h"
#include "probes/ProbeConnections.h"
#include "probes/ProbeIds.h"
#include "probes/UntRegistryPatcherObject.h"
#include "probes/UntServicesPatcherObject.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

enum class TProbeKind : uint8_t { Registry, Task, Service };

struct TCliProbe {
  TProbeKind Kind = TProbeKind::Registry;
  std::string Id;
  std::wstring Name;
  bool Optional = false;
  const TRegistryPatcher* Registry = nullptr;  // a registry probe
  TTaskSchedulerPatcher* Folder = nullptr;     // a task probe: its folder and wanted name
  std::wstring TaskName;
  std::wstring ServiceName;  // a service probe
};

// A registry probe with a value under HKEY_CURRENT_USER.
bool IsPerUser(const TCliProbe& probe);
// Whether a command of that scope goes through the probe.
bool InScope(const TCliProbe& probe, TProbeScope scope);

// "registry", "task", "service".
const char* KindName(TProbeKind kind);
// The caption of the kind's group, as the probe tree's roots read.
const char* GroupName(TProbeKind kind);

// The probe as a run of the probes takes it.
TProbeTarget TargetOf(const TCliProbe& probe, IPlatform& platform);

// The three containers of the catalogue, owned by one object for one run of the command line,
// and the probes listed from them.
class TCliCatalogue {
 public:
  // Builds the containers on the platform; registry probes create missing keys on their first
  // read when createKey is set.
  TCliCatalogue(IPlatform& platform, bool createKey);
  TCliCatalogue(const TCliCatalogue&) = delete;
  TCliCatalogue& operator=(const TCliCatalogue&) = delete;

  const std::vector<TCliProbe>& Probes() const { return FProbes; }
  TTaskSchedulerPatcherList& Folders() { return FFolders; }
  TServicesPatcher& Services() { return FServices; }
  // The command's one scheduler session and one service manager, made at their first use.
  TProbeConnections& Connections() { return FConnections; }
  // Empty when no probe has this identifier.
  const TCliProbe* Find(std::string_view id) const;

 private:
  TRegistryPatcherList FRegistry;
  TTaskSchedulerPatcherList FFolders;
  TServicesPatcher FServices;
  std::vector<TCliProbe> FProbes;
  TProbeConnections FConnections;
};
