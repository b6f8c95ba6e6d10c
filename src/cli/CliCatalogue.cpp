#include "CliCatalogue.h"

#include "platform/TextConvert.h"
#include "probes/UntRules.h"

namespace {

char LowerAscii(wchar_t c) {
  return static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
}

bool SameIdText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(static_cast<unsigned char>(a[i])) !=
        LowerAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const char* KindName(TProbeKind kind) {
  switch (kind) {
    case TProbeKind::Registry:
      return "registry";
    case TProbeKind::Task:
      return "task";
    case TProbeKind::Service:
      return "service";
  }
  return "";
}

const char* GroupName(TProbeKind kind) {
  switch (kind) {
    case TProbeKind::Registry:
      return "Microsoft Windows Registry";
    case TProbeKind::Task:
      return "Microsoft Task Scheduler";
    case TProbeKind::Service:
      return "Microsoft Services";
  }
  return "";
}

TCliCatalogue::TCliCatalogue(IPlatform& platform, bool createKey) : FServices(platform.Services()) {
  LoadRegistryRules(FRegistry, platform.Registry(), createKey);
  LoadTaskSchedulerRules(FFolders, platform.TaskScheduler());
  LoadServicesRules(FServices);

  const std::vector<std::wstring_view> englishNames = RegistryRuleNames();
  for (size_t i = 0; i < FRegistry.size(); ++i) {
    TCliProbe probe;
    probe.Kind = TProbeKind::Registry;
    // The English name keeps the identifier the same when the names are shown translated.
    probe.Id = RegistryProbeId(i < englishNames.size() ? englishNames[i] : FRegistry[i]->Name());
    probe.Name = FRegistry[i]->Name();
    probe.Optional = FRegistry[i]->IsOptional();
    probe.Registry = FRegistry[i].get();
    FProbes.push_back(std::move(probe));
  }
  for (const auto& folder : FFolders) {
    for (const auto& name : folder->Names()) {
      TCliProbe probe;
      probe.Kind = TProbeKind::Task;
      probe.Id = TaskProbeId(folder->Path(), name);
      probe.Name = name;
      probe.Folder = folder.get();
      probe.TaskName = name;
      FProbes.push_back(std::move(probe));
    }
  }
  for (const auto& name : FServices.Names()) {
    TCliProbe probe;
    probe.Kind = TProbeKind::Service;
    probe.Id = ServiceProbeId(name);
    probe.Name = name;
    probe.ServiceName = name;
    FProbes.push_back(std::move(probe));
  }
}

const TCliProbe* TCliCatalogue::Find(std::string_view id) const {
  for (const auto& probe : FProbes) {
    if (SameIdText(probe.Id, id)) return &probe;
  }
  return nullptr;
}

bool IsPerUser(const TCliProbe& probe) {
  if (probe.Kind != TProbeKind::Registry || !probe.Registry) return false;
  for (const auto& patch : probe.Registry->Patchs()) {
    if (patch->Root() == TRegistryRoot::CurrentUser) return true;
  }
  return false;
}

bool InScope(const TCliProbe& probe, TProbeScope scope) {
  switch (scope) {
    case TProbeScope::MachineWide:
      return !IsPerUser(probe);
    case TProbeScope::PerUser:
      return IsPerUser(probe);
    case TProbeScope::Everything:
      break;
  }
  return true;
}

TProbeTarget TargetOf(const TCliProbe& probe, IPlatform& platform) {
  TProbeTarget target;
  switch (probe.Kind) {
    case TProbeKind::Registry:
      target.Registry = probe.Registry;
      break;
    case TProbeKind::Task:
      target.Folder = probe.Folder;
      target.TaskName = probe.TaskName;
      break;
    case TProbeKind::Service:
      target.Services = &platform.Services();
      target.ServiceName = probe.ServiceName;
      break;
  }
  return target;
}
