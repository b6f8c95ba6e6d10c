#include "UntEnumProbesThread.h"

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "probes/ProbeDrift.h"
#include "probes/ProbeIds.h"
#include "probes/ProbeState.h"
#include "probes/Translation.h"
#include "probes/UntRules.h"

TEnumProbes::TEnumProbes(bool ASuspended, IProbesView& AParent, TSyncQueue& AQueue)
    : TThread(AQueue), FParent(AParent) {
  if (!ASuspended) Start();
}

TEnumProbes::~TEnumProbes() {
  // Execute uses this object's members: it must have returned before they go.
  Terminate();
  WaitFor();
}

void TEnumProbes::Execute() {
  TDriftOffer drift;
  try {
    // Reading may create the probes' keys and values: the listing is a journal run of its own.
    const TJournalRunScope run(CurrentPlatform().ChangeJournal(), "List");
    Synchronize([this] {
      BeginBusyRun(FParent, this);
      FParent.BeginListing();
      FListing = true;
    });
    // Made on this thread and left here: a scheduler session holds this thread's apartment.
    TProbeConnections connections;
    EnumRegistryProbes();
    EnumTaskScheduler(connections);
    EnumServices(connections);
    if (FOfferDrift && !Terminated()) drift = FindListedDrift(connections);
  } catch (const std::exception& error) {
    // The view refused a step: what was listed so far stays.
    Failed(L"", error.what());
  }
  Synchronize([this] {
    if (FListing) FParent.EndListing();
    FParent.MainWindow().SetMarquee(false);
    FParent.RepaintTree();
  });
  if (Terminated() && FListing) {
    Synchronize([this] { FParent.ClearProbes(); });
  }
  if (!FFailures.empty()) {
    Synchronize([this] { FParent.MainWindow().ShowProbeFailures(FFailures); });
  }
  if (!drift.Probes.empty() && !Terminated()) {
    Synchronize([&] { FParent.OfferDriftFix(drift); });
  }
}

TDriftOffer TEnumProbes::FindListedDrift(TProbeConnections& AConnections) {
  TDriftOffer offer;
  TChangeJournal* journal = CurrentPlatform().ChangeJournal();
  if (!journal || !journal->IsOpen()) return offer;
  std::vector<TProbeTarget> targets;
  for (const auto& listed : FListed) targets.push_back(TargetOf(listed.Probe));
  std::vector<TDriftItem> drift;
  try {
    drift = FindDrift(journal->ReadAll(), ReadLiveSubjects(targets, AConnections));
  } catch (const std::exception&) {
    // Only an offer: a journal that cannot be read now was told when it was opened.
    return offer;
  }
  std::vector<bool> chosen(FListed.size(), false);
  for (const TDriftItem& item : drift) {
    chosen[item.Probe] = true;
    if (item.Address.Kind == TJournalKind::Value)
      offer.Values.push_back(JournalSubject(item.Address));
  }
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i]) offer.Probes.push_back(FListed[i]);
  }
  offer.Fingerprint = DriftFingerprint(drift);
  return offer;
}

void TEnumProbes::Failed(std::wstring AProbe, std::string AReason) {
  FFailures.push_back({std::move(AProbe), std::move(AReason)});
}

TProbeRow TEnumProbes::AddProbe(TListedProbe AProbe) {
  TProbeRow row = nullptr;
  Synchronize([&] { row = FParent.AddProbe(AProbe); });
  FListed.push_back({AProbe.Probe, AProbe.Name, row});
  return row;
}

void TEnumProbes::ShowState(TProbeRow ARow, const TProbeReading& AReading) {
  // Not installed after all: the row keeps the mark it was made with.
  if (AReading.State == TProbeState::NotPresent) return;
  Synchronize([&] { FParent.ShowProbeState(ARow, AReading); });
}

void TEnumProbes::EnumRegistryProbes() {
  if (!RegistryPatcherList) return;
  const auto names = RegistryRuleNames();
  const size_t count = RegistryPatcherList->size();
  for (size_t i = 0; i < count; ++i) {
    if (Terminated()) return;
    TRegistryPatcher* probe = (*RegistryPatcherList)[i].get();
    if (!probe) continue;
    // The program's read creates what is missing on Windows 10; what it shows is read back by the
    // rule the command line uses, with read rights only, so a key that refuses writing is shown
    // as it is rather than left out.
    std::string createError;
    if (probe->CreateKey()) {
      try {
        (void)probe->Status();
      } catch (const std::exception& error) {
        createError = error.what();
      }
    }
    TProbeReading reading = ReadRegistryProbe(*probe);
    if (reading.State == TProbeState::NotPresent) {
      if (!createError.empty()) {
        reading.State = TProbeState::Error;
        reading.Error = createError;
      } else if (probe->ListedWhenAbsent()) {
        // A policy not configured is at Windows' default: switched on.
        reading.State = TProbeState::Unpatched;
      } else {
        continue;
      }
    }
    // The English name keeps the identifier whatever language the tree shows.
    const std::string id = i < names.size() ? RegistryProbeId(names[i]) : std::string();
    const TProbeRow row = AddProbe({TProbeGroup::Registry, probe->Name(), probe->Description(),
                                    probe, id, probe->IsOptional()});
    ShowState(row, reading);
    if (reading.State == TProbeState::Error) Failed(probe->Name(), reading.Error);
  }
}

void TEnumProbes::EnumTaskScheduler(TProbeConnections& AConnections) {
  if (!TaskSchedulerPatcherList) return;
  const size_t count = TaskSchedulerPatcherList->size();
  for (size_t i = 0; i < count; ++i) {
    if (Terminated()) return;
    TTaskSchedulerPatcher* folder = (*TaskSchedulerPatcherList)[i].get();
    if (!folder) continue;
    ITaskSchedulerSession* session = nullptr;
    try {
      session = &AConnections.Scheduler(folder->Scheduler());
      folder->RenderItems(*session);
    } catch (const std::exception& error) {
      Failed(folder->Path(), error.what());
      continue;
    }
    for (const auto& entry : folder->Items()) {
      if (Terminated()) return;
      TTaskSchedulerItem* item = entry.get();
      if (!item) continue;
      const TProbeRow row = AddProbe({TProbeGroup::TaskScheduler, item->Name(), item->Description(),
                                      item, TaskProbeId(folder->Path(), item->Name()), false});
      const TProbeReading reading = ReadProbe(TargetOf(item), AConnections);
      if (reading.State == TProbeState::Error) Failed(item->Name(), reading.Error);
      ShowState(row, reading);
    }
  }
}

void TEnumProbes::EnumServices(TProbeConnections& AConnections) {
  // The service list is read as a whole, like a folder: a stop asked for before it skips it.
  if (!ServicesPatcher || Terminated()) return;
  IServiceManager* manager = nullptr;
  try {
    manager = &AConnections.ServiceManager(ServicesPatcher->Services());
    ServicesPatcher->RenderItems(*manager);
  } catch (const std::exception& error) {
    Failed(Translation::_(L"Microsoft Services"), error.what());
    return;
  }
  for (const auto& entry : ServicesPatcher->Items()) {
    if (Terminated()) return;
    TServicesItem* item = entry.get();
    if (!item) continue;
    const TProbeRow row = AddProbe({TProbeGroup::Services, item->ServiceName(), item->Description(),
                                    item, ServiceProbeId(item->ServiceName()), false});
    const TProbeReading reading = ReadProbe(TargetOf(item), AConnections);
    if (reading.State == TProbeState::Error) Failed(item->ServiceName(), reading.Error);
    ShowState(row, reading);
  }
}
