#include "UntEnumProbesThread.h"

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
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
    Failed(L"", error);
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

void TEnumProbes::Failed(std::wstring AProbe, const std::exception& AError) {
  FFailures.push_back({std::move(AProbe), AError.what()});
}

PVirtualNode TEnumProbes::AddProbeNode(PVirtualNode AParent, const std::wstring& AName,
                                       const std::wstring& ADescription, TProbeRef AProbe) {
  PVirtualNode node = nullptr;
  Synchronize([&] {
    node = FVST->AddChild(AParent);
    if (PTreeData data = FVST->GetNodeData<TTreeData>(node)) {
      data->Column1 = AName;
      data->Column2 = ADescription;
      data->Data = AProbe;
    }
  });
  return node;
}

void TEnumProbes::MarkNode(PVirtualNode ANode, std::optional<bool> APatched) {
  if (!APatched) return;
  Synchronize([&] {
    if (PTreeData data = FVST->GetNodeData<TTreeData>(ANode)) data->Patched = *APatched;
    // Written directly: the check event would apply the probe.
    FVST->WriteCheckState(ANode, *APatched ? csUncheckedNormal : csCheckedNormal);
  });
}

void TEnumProbes::EnumRegistryProbes() {
  PVirtualNode parent = nullptr;
  Synchronize([&] { parent = FParent.RegistryNode(); });
  if (!RegistryPatcherList) return;
  const size_t count = RegistryPatcherList->size();
  for (size_t i = 0; i < count; ++i) {
    if (Terminated()) return;
    TRegistryPatcher* probe = (*RegistryPatcherList)[i].get();
    if (!probe) continue;
    TPatchStatus status = psUnknown;
    try {
      status = probe->Status();
    } catch (const std::exception& error) {
      Failed(probe->Name(), error);
      continue;
    }
    if (status == psUnknown) continue;
    Synchronize([&] {
      PVirtualNode node = FVST->AddChild(parent);
      if (PTreeData data = FVST->GetNodeData<TTreeData>(node)) {
        data->Column1 = probe->Name();
        data->Column2 = probe->Description();
        data->Data = probe;
        data->Optionnal = probe->IsOptional();
        data->Patched = status == psPatched;
      }
      FVST->WriteCheckState(node, status == psPatched ? csUncheckedNormal : csCheckedNormal);
    });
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
      Failed(folder->Path(), error);
      continue;
    }
    for (const auto& entry : folder->Items()) {
      if (Terminated()) return;
      TTaskSchedulerItem* item = entry.get();
      if (!item) continue;
      const PVirtualNode node = AddProbeNode(parent, item->Name(), item->Description(), item);
      std::optional<bool> patched;
      try {
        const TTaskSchedulerStatus status = item->Status(*session);
        if (status != tssUnknown) patched = status == tssDisabled;
      } catch (const std::exception& error) {
        Failed(item->Name(), error);
      }
      MarkNode(node, patched);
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
    Failed(Translation::_(L"Microsoft Services"), error);
    return;
  }
  for (const auto& entry : ServicesPatcher->Items()) {
    if (Terminated()) return;
    TServicesItem* item = entry.get();
    if (!item) continue;
    const PVirtualNode node = AddProbeNode(parent, item->ServiceName(), item->Description(), item);
    std::optional<bool> patched;
    try {
      const TServiceStatus status = item->Status(*manager);
      if (status != ssUnknown) patched = status == ssDisabled;
    } catch (const std::exception& error) {
      Failed(item->ServiceName(), error);
    }
    MarkNode(node, patched);
  }
}
