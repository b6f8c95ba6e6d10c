#include "UntPatchUnpatchThread.h"

#include <type_traits>

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "probes/UntRegistryPatcherObject.h"
#include "probes/UntServicesPatcherObject.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

namespace {

bool ApplyProbe(TRegistryPatcher& AProbe, TPatchMode AMode, TProbeConnections&) {
  return AProbe.Apply(AMode);
}

bool ApplyProbe(TTaskSchedulerItem& AProbe, TPatchMode AMode, TProbeConnections& AConnections) {
  if (!AProbe.Owner()) return AProbe.Apply(AMode);
  return AProbe.Apply(AMode, AConnections.Scheduler(AProbe.Owner()->Scheduler()));
}

bool ApplyProbe(TServicesItem& AProbe, TPatchMode AMode, TProbeConnections& AConnections) {
  return AProbe.Apply(AMode, AConnections.ServiceManager(AProbe.Services()));
}

}  // namespace

TPatchUnpatch::TPatchUnpatch(bool ASuspended, IProbesView& AParent, TSyncQueue& AQueue)
    : TThread(AQueue), FParent(AParent) {
  if (!ASuspended) Start();
}

TPatchUnpatch::~TPatchUnpatch() {
  // Execute uses this object's members: it must have returned before they go.
  Terminate();
  WaitFor();
}

void TPatchUnpatch::Execute() {
  try {
    // One journal run for the whole pass; it ends before the last step starts the listing,
    // which is a run of its own.
    const TJournalRunScope run(CurrentPlatform().ChangeJournal(),
                               FMode == pmPatch ? "Fix All" : "Unfix All");
    Synchronize([this] { FVST = &BeginBusyRun(FParent, this); });
    // The first node is the registry root; roots are never processed.
    PVirtualNode node = nullptr;
    Synchronize([&] { node = FVST->GetFirst(); });
    // Made on this thread and left here: a scheduler session holds this thread's apartment.
    TProbeConnections connections;
    // The node is kept between steps: the main window is disabled, nothing else changes the tree.
    while (node && !Terminated()) {
      Synchronize([&] { node = FVST->GetNext(node); });
      if (!node) break;
      Process(node, connections);
    }
  } catch (const std::exception& error) {
    FFailures.push_back({L"", error.what()});
  }
  // The busy state stays on: the enumeration that the refresh starts turns it off at its end.
  Synchronize([this] {
    IMainWindow& main = FParent.MainWindow();
    if (!FFailures.empty()) main.ShowProbeFailures(FFailures);
    main.FrameProbes().RefreshProbes();
  });
}

void TPatchUnpatch::Process(PVirtualNode ANode, TProbeConnections& AConnections) {
  int level = -1;
  Synchronize([&] { level = FVST->GetNodeLevel(ANode); });
  if (level != 1) return;

  bool found = false;
  TTreeData record;
  Synchronize([&] {
    if (const PTreeData data = FVST->GetNodeData<TTreeData>(ANode)) {
      record = *data;
      found = true;
    }
  });
  if (!found) return;
  // Optional probes are never patched by Fix All; Unfix All does roll them back.
  if (FMode == pmPatch && record.Optionnal) return;
  if ((FMode == pmPatch) == record.Patched) return;
  // Anything but a probe of the three kinds is passed over.
  if (std::holds_alternative<std::monostate>(record.Data)) return;

  bool patched = record.Patched;
  try {
    const bool applied = std::visit(
        [&](auto probe) {
          if constexpr (std::is_same_v<decltype(probe), std::monostate>) {
            return false;
          } else {
            return ApplyProbe(*probe, FMode, AConnections);
          }
        },
        record.Data);
    if (applied) patched = FMode == pmPatch;
  } catch (const std::exception& error) {
    FFailures.push_back({record.Column1, error.what()});
  }

  Synchronize([&] {
    if (const PTreeData data = FVST->GetNodeData<TTreeData>(ANode)) data->Patched = patched;
    // Written directly: the check event would apply the probe again.
    FVST->WriteCheckState(ANode, patched ? csUncheckedNormal : csCheckedNormal);
  });
}
