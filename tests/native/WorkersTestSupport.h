// A stand-in for the program's windows as the workers see them: the main window, the busy
// dialog and the probes view over a real tree model. The test's thread plays the GUI thread;
// every call is checked to arrive there, and the calls that matter are logged in order. Below it,
// the fixture of the workers' tests: the memory machine with a small catalogue of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory/MemoryMachine.h"
#include "probes/ChangeUndo.h"
#include "probes/UntRules.h"
#include "shell/model/ProbeTree.h"
#include "threads/SyncQueue.h"
#include "workers/UntPatchUnpatchThread.h"
#include "workers/WorkerHost.h"

class TFakeShell : public IMainWindow, public IBusyDialog, public IProbesView {
 public:
  TFakeShell();
  ~TFakeShell() override;

  // IMainWindow
  bool Marquee() const override { return FMarquee; }
  void SetMarquee(bool AValue) override;
  IProbesView& FrameProbes() override { return *this; }
  IBusyDialog& BusyDialog() override { return *this; }
  void ShowProbeFailures(const TProbeFailures& AFailures) override;
  void ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) override;
  bool ConfirmUndo(const TUndoPreview& APreview) override;
  void ShowUndoOutcome(const TUndoResult& AResult) override;
  // IBusyDialog
  TThread* Thread() const override { return FThread; }
  void SetThread(TThread* AThread) override;
  // IProbesView, over the tree model with the view's glue
  IMainWindow& MainWindow() override { return *this; }
  void BeginListing() override;
  TProbeRow AddProbe(const TListedProbe& AProbe) override;
  void ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) override;
  void EndListing() override;
  void ClearProbes() override;
  void ApplyEnded() override;
  void RefreshProbes() override;
  void RepaintTree() override;

  PVirtualNode RegistryNode() const { return FRegistryNode; }
  PVirtualNode TaskSchedulerNode() const { return FTaskSchedulerNode; }
  PVirtualNode ServicesNode() const { return FServicesNode; }

  // Clears the tree and adds the three roots, as the view does.
  void CreateRootNodes();
  // One line per node in tree order: level, texts, image, flags, kind, check state.
  std::vector<std::string> Rows() const;
  std::vector<std::string> ChildNames(PVirtualNode ARoot) const;
  PTreeData Record(PVirtualNode ANode) { return Tree.GetNodeData<TTreeData>(ANode); }
  // The probe node whose first column is the name; null when there is none.
  PVirtualNode Find(const std::wstring& AName) const;

  TVirtualTreeModel Tree;
  std::vector<std::string> Log;
  TProbeFailures Failures;
  std::vector<TRestorePointOutcome> Outcomes;
  std::vector<TUndoResult> UndoOutcomes;
  // The dry runs the undo worker asked about, and the answer it gets.
  std::vector<TUndoResult> UndoQuestions;
  bool AgreeToUndo = true;
  int CheckEvents = 0;
  int CallsOffGuiThread = 0;
  // What RefreshProbes does besides logging.
  std::function<void()> OnRefresh;
  // Runs in every tree change notification (held back in update mode).
  std::function<void()> OnTreeChange;
  // Runs after a node was added, with the number of probe nodes added so far.
  std::function<void(int)> OnProbeAdded;
  // The busy state as a worker thread may read it.
  std::atomic<bool> MarqueeSeen{false};

 private:
  void OnGui();

  std::thread::id FGuiThread = std::this_thread::get_id();
  bool FMarquee = false;
  TThread* FThread = nullptr;
  PVirtualNode FRegistryNode = nullptr;
  PVirtualNode FTaskSchedulerNode = nullptr;
  PVirtualNode FServicesNode = nullptr;
  int FProbesAdded = 0;
};

inline constexpr auto LM = TRegistryRoot::LocalMachine;
inline const std::wstring kPolicies = L"SOFTWARE\\Policies\\Stillmark Test\\";
inline const std::wstring kFolderA = L"\\Stillmark\\A";
inline const std::wstring kFolderB = L"\\Stillmark\\B";

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Workers : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  IPlatform* FPrevious = nullptr;
  TSyncQueue FQueue;  // owned by this thread, which plays the GUI thread
  TFakeShell FShell;

  void SetUp() override {
    FPrevious = SetCurrentPlatform(&FMachine);
    EmptyCatalogue();
  }
  // Probes are added by each test; the tree must hold none of the old ones.
  void EmptyCatalogue() {
    RegistryPatcherList = std::make_unique<TRegistryPatcherList>();
    TaskSchedulerPatcherList = std::make_unique<TTaskSchedulerPatcherList>();
    ServicesPatcher = std::make_unique<TServicesPatcher>(FMachine.Services());
  }
  void TearDown() override {
    EXPECT_EQ(FShell.CallsOffGuiThread, 0) << "a worker touched the windows off the GUI thread";
    EXPECT_EQ(FShell.CheckEvents, 0) << "a worker raised the check event (it applies probes)";
    FShell.Tree.Clear();  // no node may outlive the probes it refers to
    FreeRules();
    SetCurrentPlatform(FPrevious);
  }

  static std::wstring Key(const std::wstring& probe) { return kPolicies + probe; }

  // A registry probe on one DWORD of a key of its own: 0 leaves the feature on, 1 switches it
  // off. No value means no key, so the probe's status is unknown.
  void AddRegistryProbe(const std::wstring& name, std::optional<uint32_t> value,
                        bool optional = false) {
    auto probe = std::make_unique<TRegistryPatcher>(name, false);
    auto patch = std::make_unique<TRegistryPatchInteger>(FMachine.Registry(), rhLocalMachine);
    patch->SetKeyPath(L"\\" + Key(name));
    patch->SetValueName(L"Value");
    patch->SetDefaultValue(0);
    patch->SetPatchedValue(1);
    probe->Add(std::move(patch));
    if (optional) probe->SetData(2);
    if (value) {
      for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
        FMachine.Reg().PutDword(LM, Key(name), view, L"Value", *value);
      }
    }
    RegistryPatcherList->push_back(std::move(probe));
  }
  std::optional<uint32_t> Value(const std::wstring& probe) {
    return FMachine.Reg().GetDword(LM, Key(probe), TRegView::Reg64, L"Value");
  }

  void AddTaskFolder(const std::wstring& path, const std::vector<std::wstring>& wanted) {
    auto folder = std::make_unique<TTaskSchedulerPatcher>(FMachine.TaskScheduler(), path);
    for (const auto& name : wanted) folder->Add(name);
    TaskSchedulerPatcherList->push_back(std::move(folder));
  }

  // Every kind of node: unpatched, patched, unknown and optional registry probes; enabled,
  // disabled, unwanted and missing tasks; enabled, disabled and missing services.
  void SmallWorld() {
    AddRegistryProbe(L"Telemetry", 0);
    AddRegistryProbe(L"Cortana", 1);
    AddRegistryProbe(L"Missing", std::nullopt);
    AddRegistryProbe(L"Camera", 0, true);
    AddRegistryProbe(L"Password", 1, true);
    auto& tasks = FMachine.Tasks();
    tasks.AddTask(kFolderA, L"Consolidator", true, L"Collects data");
    tasks.AddTask(kFolderA, L"Other", true);
    tasks.AddTask(kFolderA, L"UsbCeip", false);
    tasks.AddTask(kFolderB, L"Proxy", true);
    AddTaskFolder(kFolderA, {L"UsbCeip", L"Consolidator", L"Gone"});
    AddTaskFolder(L"\\Stillmark\\Nowhere", {L"Ghost"});
    AddTaskFolder(kFolderB, {L"Proxy"});
    FMachine.Svc().Install(L"WerSvc", SvcStart::Demand, L"Error reporting");
    FMachine.Svc().Install(L"DiagTrack", SvcStart::Disabled);
    for (const auto* name : {L"DiagTrack", L"dmwappushservice", L"WerSvc"}) {
      ServicesPatcher->Add(name);
    }
  }

  // Starts the worker and serves its steps until it has ended.
  static void Run(TThread& worker) {
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(worker.ExitCode(), 0u);
    EXPECT_FALSE(worker.FatalException());
  }

  void Enumerate();

  // "Fix All" or "Unfix All" as the view orders it, and a check box's run.
  TApplyOrder AllProbes(TPatchMode mode) const {
    return AllProbesOrder(
        FShell.Tree, {FShell.RegistryNode(), FShell.TaskSchedulerNode(), FShell.ServicesNode()},
        mode);
  }
  TApplyOrder CheckBox(PVirtualNode node, TPatchMode mode,
                       std::chrono::milliseconds busyAfter = std::chrono::hours(1)) const {
    return CheckBoxOrder(FShell.Tree, node, mode, busyAfter);
  }
};
