#include "UntEnumProbesThread.h"

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "platform/TimingLog.h"
#include "platform/Translation.h"
#include "probes/ProbeDrift.h"
#include "probes/ProbeIds.h"
#include "probes/ProbeState.h"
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
    const TJournalRunScope run(CurrentPlatform().ChangeJournal(), "List",
                               TChangeJournal::TEntry::AtFirstChange);
    Synchronize([this] {
      BeginBusyRun(FParent, this);
      FParent.BeginListing();
      FListing = true;
    });
    // Made on this thread and left here: a scheduler session holds this thread's apartment.
    TProbeConnections connections;
    TimingLog::Mark("listing-busy");
    EnumRegistryProbes();
    TimingLog::Mark("listing-registry");
    EnumTaskScheduler(connections);
    TimingLog::Mark("listing-tasks");
    EnumServices(connections);
    TimingLog::Mark("listing-services");
    if (FOfferDrift && !Terminated()) drift = FindListedDrift(connections);
  } catch (const std::exception& error) {
    // The view refused a step: what was listed so far stays.
    Failed(L"", error.what());
  }
  Synchronize([this] {
    if (FListing) FParent.EndListing();
    FParent.MainWindow().SetMarquee(false);
    FParent.RepaintTree();
    TimingLog::MarkWhenPainted("tree-painted");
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

void TEnumProbes::AddProbes(std::vector<TListedRow>& ARows) {
  if (ARows.empty()) return;
  Synchronize([&] {
    for (const TListedRow& listed : ARows) {
      // A stop asked for by a step (the view closing) ends the group here.
      if (Terminated()) return;
      const TProbeRow row = FParent.AddProbe(listed.Probe);
      FListed.push_back({listed.Probe.Probe, listed.Probe.Name, row});
      if (listed.Reading.State != TProbeState::NotPresent) {
        FParent.ShowProbeState(row, listed.Reading);
      }
    }
  });
  ARows.clear();
}

void TEnumProbes::EnumRegistryProbes() {
  if (!RegistryPatcherList) return;
  const auto names = RegistryRuleNames();
  const size_t count = RegistryPatcherList->size();
  std::vector<TListedRow> rows;
  for (size_t i = 0; i < count; ++i) {
    if (Terminated()) return;
    TRegistryPatcher* probe = (*RegistryPatcherList)[i].get();
    if (!probe) continue;
    // The program's read creates what is missing on Windows 10, in the one read that judges it
    // by the rule the command line uses; a key that refuses writing is shown as it is.
    TProbeReading reading = ReadRegistryProbe(*probe, probe->CreateKey() && FCreateMissing);
    if (reading.State == TProbeState::NotPresent) {
      if (probe->ListedWhenAbsent() || probe->CreateKey()) {
        // A policy not configured, or a value not made, is at Windows' default: switched on.
        reading.State = TProbeState::Unpatched;
      } else {
        continue;
      }
    }
    // The English name keeps the identifier whatever language the tree shows.
    const std::string id = i < names.size() ? RegistryProbeId(names[i]) : std::string();
    if (reading.State == TProbeState::Error) Failed(probe->Name(), reading.Error);
    rows.push_back({{TProbeGroup::Registry, probe->Name(), probe->Description(), probe, id,
                     probe->IsOptional()},
                    std::move(reading)});
  }
  AddProbes(rows);
}

void TEnumProbes::EnumTaskScheduler(TProbeConnections& AConnections) {
  if (!TaskSchedulerPatcherList) return;
  const size_t count = TaskSchedulerPatcherList->size();
  std::vector<TListedRow> rows;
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
      // Its state was read with the folder: not asked again.
      TProbeReading reading = ListedReading(*item);
      if (reading.State == TProbeState::Error) Failed(item->Name(), reading.Error);
      rows.push_back({{TProbeGroup::TaskScheduler, item->Name(), item->Description(), item,
                       TaskProbeId(folder->Path(), item->Name()), false},
                      std::move(reading)});
    }
    // A folder at a time: a stop asked for meanwhile leaves the next folders unread.
    AddProbes(rows);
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
  std::vector<TListedRow> rows;
  for (const auto& entry : ServicesPatcher->Items()) {
    if (Terminated()) return;
    TServicesItem* item = entry.get();
    if (!item) continue;
    // Its configuration was read with the list: not asked again.
    TProbeReading reading = ListedReading(*item);
    if (reading.State == TProbeState::Error) Failed(item->ServiceName(), reading.Error);
    rows.push_back({{TProbeGroup::Services, item->ServiceName(), item->Description(), item,
                     ServiceProbeId(item->ServiceName()), false},
                    std::move(reading)});
  }
  AddProbes(rows);
}
