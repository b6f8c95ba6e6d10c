// A full enumeration and a Fix All on the in-memory machine with the whole catalogue installed
// (every task in its folder, the 8 services among 300 others): wall time per run, with the
// GUI thread's part served by this thread, and the scheduler connections and service managers
// each run makes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"
#include "shell/model/ProbeTree.h"
#include "workers/UntEnumProbesThread.h"
#include "workers/UntPatchUnpatchThread.h"

namespace {

constexpr int kRounds = 20;

// The windows as the workers see them, doing what the view does and no more.
class TBenchShell : public IMainWindow, public IBusyDialog, public IProbesView {
 public:
  TBenchShell() {
    Tree.OnNewNodeData = [] { return std::any(TTreeData{}); };
    Tree.OnInitNode = [this](PVirtualNode node) { Tree.SetCheckType(node, ctTriStateCheckBox); };
    Tree.OnChange = [this] { ++Steps; };
    CreateRootNodes();
  }
  ~TBenchShell() override { Tree.OnChange = nullptr; }
  bool Marquee() const override { return FMarquee; }
  void SetMarquee(bool AValue) override { FMarquee = AValue; }
  IProbesView& FrameProbes() override { return *this; }
  IBusyDialog& BusyDialog() override { return *this; }
  void ShowProbeFailures(const TProbeFailures& AFailures) override { Failures += AFailures.size(); }
  void ShowRestorePointOutcome(const TRestorePointOutcome&) override {}
  bool ConfirmUndo(const TUndoPreview&) override { return false; }
  void ShowUndoOutcome(const TUndoResult&) override {}
  TThread* Thread() const override { return FThread; }
  void SetThread(TThread* AThread) override { FThread = AThread; }
  IMainWindow& MainWindow() override { return *this; }
  void BeginListing() override { Tree.BeginUpdate(); }
  TProbeRow AddProbe(const TListedProbe& AProbe) override {
    return AddListedProbe(Tree, FRoots[static_cast<size_t>(AProbe.Group)], AProbe);
  }
  void EndListing() override {
    ::FixCheckBoxes(Tree, {FRoots[0], FRoots[1], FRoots[2]});
    Tree.FullExpand();
    Tree.EndUpdate();
  }
  void ClearProbes() override { CreateRootNodes(); }
  void RefreshProbes() override { ++Refreshes; }
  void RepaintTree() override {}
  void ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) override {
    SetRecordedState(Tree, NodeOfRow(ARow), AReading);
  }
  void ApplyEnded() override {}
  TApplyOrder AllProbes(TPatchMode AMode) const {
    return AllProbesOrder(Tree, {FRoots[0], FRoots[1], FRoots[2]}, AMode);
  }

  void CreateRootNodes() {
    Tree.Clear();
    for (auto& root : FRoots) root = Tree.AddChild(nullptr);
  }

  TVirtualTreeModel Tree;
  size_t Failures = 0;
  int Refreshes = 0;
  long Steps = 0;

 private:
  bool FMarquee = false;
  TThread* FThread = nullptr;
  PVirtualNode FRoots[3] = {};
};

// Runs the worker to its end; the milliseconds it took.
double Timed(TThread& worker) {
  const auto start = std::chrono::steady_clock::now();
  worker.Start();
  worker.WaitFor();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  TMemoryMachine machine;
  SetCurrentPlatform(&machine);
  CreateRules();
  for (const auto& folder : *TaskSchedulerPatcherList) {
    for (const auto& name : folder->Names()) machine.Tasks().AddTask(folder->Path(), name, true);
  }
  for (int i = 0; i < 300; ++i) {
    machine.Svc().Install(L"Other" + std::to_wstring(i), SvcStart::Demand);
  }
  for (const auto& name : ServicesPatcher->Names()) machine.Svc().Install(name, SvcStart::Auto);

  TSyncQueue queue;
  TBenchShell shell;
  std::vector<double> enumerations;
  std::vector<double> fixes;
  size_t nodes = 0;
  // The most connections any one run made: scheduler sessions, then service managers.
  size_t enumerationConnects = 0, enumerationManagers = 0, fixConnects = 0, fixManagers = 0;
  const auto clear = [&] {
    machine.Tasks().ClearCalls();
    machine.Svc().ClearCalls();
  };
  const auto record = [&](size_t& connects, size_t& managers) {
    connects = std::max(connects, machine.Tasks().Calls("Connect"));
    managers = std::max(managers, machine.Svc().Calls("OpenSCManagerW"));
  };
  for (int round = 0; round < kRounds; ++round) {
    shell.CreateRootNodes();
    clear();
    TEnumProbes enumeration(true, shell, queue);
    enumerations.push_back(Timed(enumeration));
    record(enumerationConnects, enumerationManagers);
    nodes = shell.Tree.TotalCount();
    clear();
    TPatchUnpatch fix(true, shell, shell.AllProbes(pmPatch), queue);
    fixes.push_back(Timed(fix));
    record(fixConnects, fixManagers);
    // Back to where the round started, outside the figures.
    TPatchUnpatch unfix(true, shell, shell.AllProbes(pmUnpatch), queue);
    unfix.Start();
    unfix.WaitFor();
  }
  std::printf("workers on the memory machine, whole catalogue installed (%zu nodes), %d rounds\n",
              nodes, kRounds);
  std::printf("  full enumeration: median %.2f ms, first %.2f ms (creates the missing keys)\n",
              Median(enumerations), enumerations.front());
  std::printf("  Fix All:          median %.2f ms\n", Median(fixes));
  std::printf(
      "  per run at most: enumeration %zu scheduler connection(s), %zu service manager(s); "
      "Fix All %zu and %zu\n",
      enumerationConnects, enumerationManagers, fixConnects, fixManagers);
  std::printf("  failures reported: %zu\n", shell.Failures);
  shell.Tree.Clear();
  FreeRules();
  SetCurrentPlatform(nullptr);
  return 0;
}
