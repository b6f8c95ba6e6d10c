#include "UntEnumProbesThread.h"

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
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
  try {
    // Reading may create the probes' keys and values: the listing is a journal run of its own.
    const TJournalRunScope run(CurrentPlatform().ChangeJournal(), "List");
    Synchronize([this] {
      FVST = &BeginBusyRun(FParent, this);
      FVST->BeginUpdate();
      FUpdating = true;
    });
    // Made on this thread and left here: a scheduler session holds this thread's apartment.
    TProbeConnections connections;
    EnumRegistryProbes();
    EnumTaskScheduler(connections);
    EnumServices(connections);
  } catch (const std::exception& error) {
    // The view or the tree refused a step: what was listed so far stays.
    Failed(L"", error.what());
  }
  Synchronize([this] {
    if (FVST) {
      FParent.FixCheckBoxes();
      FVST->FullExpand();
      if (FUpdating) FVST->EndUpdate();
    }
    FParent.MainWindow().SetMarquee(false);
    FParent.RepaintTree();
  });
  if (Terminated()) {
    Synchronize([this] {
      if (FVST) FVST->Clear();
    });
  }
  if (!FFailures.empty()) {
    Synchronize([this] { FParent.MainWindow().ShowProbeFailures(FFailures); });
  }
}

void TEnumProbes::Failed(std::wstring AProbe, std::string AReason) {
  FFailures.push_back({std::move(AProbe), std::move(AReason)});
}

PVirtualNode TEnumProbes::AddProbeNode(PVirtualNode AParent, const std::wstring& AName,
                                       const std::wstring& ADescription, TProbeRef AProbe,
                                       std::string AId) {
  PVirtualNode node = nullptr;
  Synchronize([&] {
    node = FVST->AddChild(AParent);
    if (PTreeData data = FVST->GetNodeData<TTreeData>(node)) {
      data->Column1 = AName;
      data->Column2 = ADescription;
      data->Data = AProbe;
      data->Id = std::move(AId);
    }
  });
  return node;
}

void TEnumProbes::MarkNode(PVirtualNode ANode, const TProbeReading& AReading) {
  // Not installed after all: the node keeps the mark the tree gave it.
  if (AReading.State == TProbeState::NotPresent) return;
  Synchronize([&] { SetRecordedState(*FVST, ANode, AReading); });
}

void TEnumProbes::EnumRegistryProbes() {
  PVirtualNode parent = nullptr;
  Synchronize([&] { parent = FParent.RegistryNode(); });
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
      if (createError.empty()) continue;
      reading.State = TProbeState::Error;
      reading.Error = createError;
    }
    // The English name keeps the identifier whatever language the tree shows.
    const std::string id = i < names.size() ? RegistryProbeId(names[i]) : std::string();
    const PVirtualNode node = AddProbeNode(parent, probe->Name(), probe->Description(), probe, id);
    Synchronize([&] {
      if (PTreeData data = FVST->GetNodeData<TTreeData>(node))
        data->Optionnal = probe->IsOptional();
      SetRecordedState(*FVST, node, reading);
    });
    if (reading.State == TProbeState::Error) Failed(probe->Name(), reading.Error);
  }
}

void TEnumProbes::EnumTaskScheduler(TProbeConnections& AConnections) {
  PVirtualNode parent = nullptr;
  Synchronize([&] { parent = FParent.TaskSchedulerNode(); });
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
      const PVirtualNode node = AddProbeNode(parent, item->Name(), item->Description(), item,
                                             TaskProbeId(folder->Path(), item->Name()));
      const TProbeReading reading = ReadProbe(TargetOf(item), AConnections);
      if (reading.State == TProbeState::Error) Failed(item->Name(), reading.Error);
      MarkNode(node, reading);
    }
  }
}

void TEnumProbes::EnumServices(TProbeConnections& AConnections) {
  PVirtualNode parent = nullptr;
  Synchronize([&] { parent = FParent.ServicesNode(); });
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
    const PVirtualNode node = AddProbeNode(parent, item->ServiceName(), item->Description(), item,
                                           ServiceProbeId(item->ServiceName()));
    const TProbeReading reading = ReadProbe(TargetOf(item), AConnections);
    if (reading.State == TProbeState::Error) Failed(item->ServiceName(), reading.Error);
    MarkNode(node, reading);
  }
}
