#include "GroupApplyThread.h"

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "workers/ProbeRows.h"

TApplyGroup::TApplyGroup(IProbesView& AParent, PVirtualNode ARoot, TPatchMode AMode,
                         std::chrono::milliseconds ABusyAfter, TSyncQueue& AQueue)
    : TThread(AQueue), FParent(AParent), FRoot(ARoot), FMode(AMode), FBusyAfter(ABusyAfter) {
  Start();
}

TApplyGroup::~TApplyGroup() {
  // Execute uses this object's members: it must have returned before they go.
  Terminate();
  WaitFor();
}

void TApplyGroup::Execute() {
  const auto start = std::chrono::steady_clock::now();
  try {
    std::wstring group;
    Synchronize([&] {
      TVirtualTreeModel& tree = FParent.VST();
      if (const PTreeData root = tree.GetNodeData<TTreeData>(FRoot)) group = root->Column1;
      for (PVirtualNode node = tree.GetFirstChild(FRoot); node; node = tree.GetNextSibling(node)) {
        if (const PTreeData data = tree.GetNodeData<TTreeData>(node);
            data && !std::holds_alternative<std::monostate>(data->Data)) {
          FEntries.push_back({node, data->Data, data->Column1});
        }
      }
    });
    const TJournalRunScope run(CurrentPlatform().ChangeJournal(), ApplyRunCommand(FMode, group));
    for (const TEntry& entry : FEntries) {
      if (Terminated()) break;
      if (!FBusy && std::chrono::steady_clock::now() - start >= FBusyAfter) {
        Synchronize([this] { BeginBusyRun(FParent, this); });
        FBusy = true;
      }
      const TApplyOutcome outcome = ApplyAndReadBack(entry.Probe, FMode);
      if (!outcome.Error.empty()) FFailures.push_back({entry.Name, outcome.Error});
      Synchronize([&] {
        TVirtualTreeModel& tree = FParent.VST();
        if (const PTreeData data = tree.GetNodeData<TTreeData>(entry.Node)) {
          if (outcome.Patched) data->Patched = *outcome.Patched;
          // Written directly: the check event would apply the probe again.
          tree.WriteCheckState(entry.Node, data->Patched ? csUncheckedNormal : csCheckedNormal);
        }
      });
    }
  } catch (const std::exception& error) {
    FFailures.push_back({L"", error.what()});
  }
  Synchronize([this] {
    // Probes left over by a stop still wear the mark the root's click gave them: they get their
    // own state back.
    TVirtualTreeModel& tree = FParent.VST();
    for (const TEntry& entry : FEntries) {
      if (const PTreeData data = tree.GetNodeData<TTreeData>(entry.Node)) {
        tree.WriteCheckState(entry.Node, data->Patched ? csUncheckedNormal : csCheckedNormal);
      }
    }
    FParent.FixCheckBoxes();
    if (FBusy) {
      IMainWindow& main = FParent.MainWindow();
      if (main.BusyDialog().Thread() == this) main.BusyDialog().SetThread(nullptr);
      main.SetMarquee(false);
    }
    FParent.RepaintTree();
    if (!FFailures.empty()) FParent.MainWindow().ShowProbeFailures(FFailures);
  });
}
