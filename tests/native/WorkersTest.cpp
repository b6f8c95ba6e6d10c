// The three workers end to end: the memory machine underneath, the tree model and a stand-in
// for the windows above, the test's thread serving their steps as the GUI thread does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "../common/JournaledMachine.h"
#include "WorkersTestSupport.h"
#include "platform/TextConvert.h"
#include "probes/UntRules.h"
#include "workers/GroupApplyThread.h"
#include "workers/UndoChangesThread.h"
#include "workers/UntCreateRestorePointThread.h"
#include "workers/UntEnumProbesThread.h"
#include "workers/UntPatchUnpatchThread.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;
const std::wstring kPolicies = L"SOFTWARE\\Policies\\Stillmark Test\\";
const std::wstring kFolderA = L"\\Stillmark\\A";
const std::wstring kFolderB = L"\\Stillmark\\B";

bool Contains(const std::string& text, const std::string& part) {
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

  void Enumerate() {
    TEnumProbes enumeration(true, FShell, FQueue);
    Run(enumeration);
    FShell.Log.clear();
  }
};

const std::vector<std::string> kSmallWorldRows = {
    "0 Microsoft Windows Registry |  | 0 none mixed",
    "1 Telemetry |  | 0 registry checked",
    "1 Cortana |  | 0 patched registry unchecked",
    "1 Camera |  | 0 optional registry checked",
    "1 Password |  | 0 patched optional registry unchecked",
    "0 Microsoft Task Scheduler |  | 1 none mixed",
    "1 Consolidator | Collects data | 0 task checked",
    "1 UsbCeip |  | 0 patched task unchecked",
    "1 Proxy |  | 0 task checked",
    "0 Microsoft Services |  | 2 none mixed",
    "1 DiagTrack |  | 0 patched service unchecked",
    "1 WerSvc | Error reporting | 0 service checked",
};

TEST_F(Workers, EnumerationListsWhatIsInstalledInCatalogueOrderWithItsState) {
  SmallWorld();
  TEnumProbes enumeration(true, FShell, FQueue);
  Run(enumeration);

  EXPECT_EQ(FShell.Rows(), kSmallWorldRows);
  const std::vector<std::string> steps = {"Thread", "Marquee on", "FixCheckBoxes (updating)",
                                          "Marquee off", "RepaintTree"};
  EXPECT_EQ(FShell.Log, steps) << "registered before the busy state, update ended before it off";
  EXPECT_EQ(FShell.Thread(), &enumeration);
  EXPECT_FALSE(FShell.Marquee());
  EXPECT_FALSE(FShell.Tree.Updating());
  EXPECT_EQ(FShell.Tree.VisibleCount(), FShell.Tree.TotalCount()) << "every node expanded";
  EXPECT_TRUE(FShell.Failures.empty());
  const auto probe = FShell.Record(FShell.Find(L"Cortana"))->Data;
  ASSERT_TRUE(std::holds_alternative<TRegistryPatcher*>(probe));
  EXPECT_EQ(std::get<TRegistryPatcher*>(probe), (*RegistryPatcherList)[1].get());
}

TEST_F(Workers, EnumerationOfTheWholeCatalogue) {
  struct TCase {
    bool Windows10;
    size_t RegistryNodes;
    TCheckState RegistryRoot;
  };
  // On Windows 10 missing keys are made with the values that leave the features on; before it
  // a probe without its keys is not listed, and the childless root shows checked.
  for (const TCase& c : {TCase{true, 55, csCheckedNormal}, TCase{false, 0, csCheckedNormal}}) {
    SCOPED_TRACE(c.Windows10 ? "Windows 10" : "older Windows");
    TMemoryMachine machine;
    SetCurrentPlatform(&machine);
    machine.SetWindows10(c.Windows10);
    CreateRules();
    machine.Tasks().AddTask(L"\\Microsoft\\Windows\\Autochk", L"Proxy", false);
    machine.Tasks().AddTask(L"\\Microsoft\\Windows\\Shell", L"FamilySafetyRefresh", true);
    machine.Tasks().AddTask(L"\\Microsoft\\Windows\\Shell", L"FamilySafetyMonitor", true);
    machine.Svc().Install(L"WerSvc", SvcStart::Auto);
    machine.Svc().Install(L"Spooler", SvcStart::Auto);
    machine.Svc().Install(L"DiagTrack", SvcStart::Disabled);
    FShell.CreateRootNodes();

    TEnumProbes enumeration(true, FShell, FQueue);
    Run(enumeration);

    std::vector<std::string> registry;
    if (c.Windows10) {
      for (const auto& probe : *RegistryPatcherList) registry.push_back(ToUtf8(probe->Name()));
    }
    EXPECT_EQ(FShell.ChildNames(FShell.RegistryNode()), registry);
    EXPECT_EQ(FShell.Tree.CheckState(FShell.RegistryNode()), c.RegistryRoot);
    EXPECT_EQ(FShell.ChildNames(FShell.TaskSchedulerNode()),
              (std::vector<std::string>{"FamilySafetyRefresh", "FamilySafetyMonitor", "Proxy"}));
    EXPECT_EQ(FShell.Tree.CheckState(FShell.TaskSchedulerNode()), csMixedNormal);
    EXPECT_EQ(FShell.ChildNames(FShell.ServicesNode()),
              (std::vector<std::string>{"DiagTrack", "WerSvc"}));
    EXPECT_TRUE(FShell.Failures.empty());
    FShell.Tree.Clear();
    FreeRules();
  }
  SetCurrentPlatform(&FMachine);
  EmptyCatalogue();
}

TEST(FixCheckBoxes, RootFollowsItsCheckedChildrenWithoutTheCheckEvent) {
  struct TCase {
    std::vector<TCheckState> Children;
    TCheckState Root;
  };
  const TCase cases[] = {
      {{}, csCheckedNormal},
      {{csCheckedNormal, csCheckedNormal}, csCheckedNormal},
      {{csCheckedNormal, csUncheckedNormal, csCheckedNormal}, csMixedNormal},
      {{csUncheckedNormal, csUncheckedNormal}, csUncheckedNormal},
      // only a child exactly checked counts
      {{csMixedNormal}, csUncheckedNormal},
      {{csMixedNormal, csCheckedNormal}, csMixedNormal},
  };
  for (const TCase& c : cases) {
    TVirtualTreeModel tree;
    int events = 0;
    tree.OnChecked = [&](PVirtualNode) { ++events; };
    PVirtualNode root = tree.AddChild(nullptr);
    tree.SetCheckType(root, ctTriStateCheckBox);
    for (const TCheckState state : c.Children) {
      PVirtualNode child = tree.AddChild(root);
      tree.SetCheckType(child, ctTriStateCheckBox);
      tree.WriteCheckState(child, state);
    }
    // The opposite of what is expected, so that the write is seen.
    tree.WriteCheckState(root, c.Root == csCheckedNormal ? csUncheckedNormal : csCheckedNormal);
    FixCheckBoxes(tree, {root, nullptr});
    EXPECT_EQ(tree.CheckState(root), c.Root) << c.Children.size() << " children";
    EXPECT_EQ(CountChildNodes(&tree, root, false), static_cast<int>(c.Children.size()));
    EXPECT_EQ(events, 0);
  }
  EXPECT_EQ(CountChildNodes(nullptr, nullptr, false), 0);
}

// Termination is looked at before each probe, folder and item; the probe under way is
// finished. What comes after the stop is set to fail, so reading it would show as a failure.
TEST_F(Workers, StoppedEnumerationClearsTheTreeRootsIncluded) {
  struct TCase {
    const char* Name;
    int StopAtNode;  // terminated while the n-th probe node is added
    size_t RegistryKeysRead;
  };
  for (const TCase& c :
       {TCase{"during the registry probes", 2, 2}, TCase{"during the tasks", 4, 3}}) {
    SCOPED_TRACE(c.Name);
    FShell.CreateRootNodes();
    EmptyCatalogue();
    FShell.Log.clear();
    AddRegistryProbe(L"One", 0);
    AddRegistryProbe(L"Two", 1);
    AddRegistryProbe(L"Three", 0);
    FMachine.Tasks().AddTask(kFolderA, L"First", true);
    FMachine.Tasks().AddTask(kFolderA, L"Second", true);
    FMachine.Tasks().FailGetTasks(kFolderB);
    AddTaskFolder(kFolderA, {L"First", L"Second"});
    AddTaskFolder(kFolderB, {L"Proxy"});
    FMachine.Svc().FailOpenManager();
    ServicesPatcher->Add(L"DiagTrack");
    FMachine.Reg().ClearAccesses();

    TEnumProbes enumeration(true, FShell, FQueue);
    int nodesAdded = 0;
    FShell.OnProbeAdded = [&](int added) {
      nodesAdded = added;
      if (added == c.StopAtNode) enumeration.Terminate();
    };
    Run(enumeration);
    FShell.OnProbeAdded = nullptr;

    EXPECT_EQ(nodesAdded, c.StopAtNode) << "no node after the one under way";
    EXPECT_EQ(FShell.Tree.TotalCount(), 0u);
    const std::vector<std::string> steps = {"Thread", "Marquee on", "FixCheckBoxes (updating)",
                                            "Marquee off", "RepaintTree"};
    EXPECT_EQ(FShell.Log, steps);
    EXPECT_TRUE(FShell.Failures.empty()) << FShell.Failures.front().Reason;
    std::set<std::wstring> keys;
    for (const auto& access : FMachine.Reg().Accesses()) keys.insert(access.Path);
    EXPECT_EQ(keys.size(), c.RegistryKeysRead);
    FMachine.Tasks().ClearFaults();
    FMachine.Svc().ClearFaults();
  }
}

TEST_F(Workers, AFailingProbeIsReportedAndTheOthersAreStillListed) {
  SmallWorld();
  // A value of the wrong type, a folder whose tasks cannot be read, a service whose
  // configuration cannot be read.
  FMachine.Reg().PutString(LM, Key(L"Cortana"), TRegView::Reg32, L"Value", L"on");
  FMachine.Tasks().FailGetTasks(kFolderA);
  FMachine.Svc().FailQueryConfig(L"WerSvc");

  TEnumProbes enumeration(true, FShell, FQueue);
  Run(enumeration);

  const std::vector<std::string> rows = {
      "0 Microsoft Windows Registry |  | 0 none mixed",
      "1 Telemetry |  | 0 registry checked",
      "1 Camera |  | 0 optional registry checked",
      "1 Password |  | 0 patched optional registry unchecked",
      "0 Microsoft Task Scheduler |  | 1 none checked",
      "1 Proxy |  | 0 task checked",
      "0 Microsoft Services |  | 2 none unchecked",
      "1 DiagTrack |  | 0 patched service unchecked",
      "1 WerSvc |  | 0 service unchecked",  // listed, its state unknown
  };
  EXPECT_EQ(FShell.Rows(), rows);
  ASSERT_EQ(FShell.Failures.size(), 3u);
  EXPECT_EQ(FShell.Failures[0].Probe, L"Cortana");
  EXPECT_EQ(FShell.Failures[1].Probe, kFolderA);
  EXPECT_TRUE(Contains(FShell.Failures[1].Reason, "GetTasks")) << FShell.Failures[1].Reason;
  EXPECT_EQ(FShell.Failures[2].Probe, L"WerSvc");
  EXPECT_TRUE(Contains(FShell.Failures[2].Reason, "QueryServiceConfigW"))
      << FShell.Failures[2].Reason;
  EXPECT_TRUE(Contains(FShell.Failures[2].Reason, "Access is denied"));
  EXPECT_EQ(FShell.Log.back(), "ShowProbeFailures") << "told once, after the busy state went off";
  EXPECT_EQ(std::count(FShell.Log.begin(), FShell.Log.end(), "ShowProbeFailures"), 1);
}

// Each run connects to the scheduler once and opens the service manager once, whatever the
// number of folders, tasks and services, and closes both by its end.
TEST_F(Workers, EachRunMakesOneSchedulerConnectionAndOneServiceManager) {
  SmallWorld();
  FMachine.Svc().Install(L"dmwappushservice", SvcStart::Auto);
  const auto counts = [&] {
    return std::pair(FMachine.Tasks().Calls("Connect"), FMachine.Svc().Calls("OpenSCManagerW"));
  };
  const struct {
    const char* Label;
    std::optional<TPatchMode> Mode;  // empty: an enumeration
  } runs[] = {{"enumeration", std::nullopt}, {"Fix All", pmPatch}, {"Unfix All", pmUnpatch}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.Label);
    FShell.CreateRootNodes();
    if (run.Mode) Enumerate();
    FMachine.Tasks().ClearCalls();
    FMachine.Svc().ClearCalls();
    if (run.Mode) {
      TPatchUnpatch worker(true, FShell, FQueue);
      worker.SetMode(*run.Mode);
      Run(worker);
    } else {
      TEnumProbes worker(true, FShell, FQueue);
      Run(worker);
      EXPECT_EQ(FShell.ChildNames(FShell.TaskSchedulerNode()).size(), 3u);
      EXPECT_EQ(FShell.ChildNames(FShell.ServicesNode()).size(), 3u);
    }
    EXPECT_EQ(counts(), (std::pair<size_t, size_t>(1u, 1u)));
    EXPECT_EQ(FMachine.Tasks().Calls("GetTasks"), run.Mode ? 0u : 2u)
        << "a task is asked for by name, never found by a walk of its folder";
    EXPECT_EQ(FMachine.Tasks().OpenSessions(), 0u);
    EXPECT_EQ(FMachine.Svc().OpenManagers(), 0u);
    EXPECT_TRUE(FShell.Failures.empty());
  }
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderA, L"UsbCeip"), true) << "Unfix All ran last";
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
}

TEST_F(Workers, AServiceListThatCannotBeReadIsReportedUnderItsGroup) {
  SmallWorld();
  FMachine.Svc().FailOpenManager();
  TEnumProbes enumeration(true, FShell, FQueue);
  Run(enumeration);
  EXPECT_TRUE(FShell.ChildNames(FShell.ServicesNode()).empty());
  EXPECT_EQ(FShell.ChildNames(FShell.TaskSchedulerNode()).size(), 3u);
  ASSERT_EQ(FShell.Failures.size(), 1u);
  EXPECT_EQ(FShell.Failures[0].Probe, L"Microsoft Services");
  EXPECT_TRUE(Contains(FShell.Failures[0].Reason, "OpenSCManagerW")) << FShell.Failures[0].Reason;
}

TEST_F(Workers, AStepTheTreeRefusesEndsTheListingButTheClosingStepsStillRun) {
  SmallWorld();
  TEnumProbes enumeration(true, FShell, FQueue);
  FShell.OnProbeAdded = [](int added) {
    if (added == 2) throw std::runtime_error("tree refused");
  };
  Run(enumeration);
  FShell.OnProbeAdded = nullptr;

  const std::vector<std::string> steps = {"Thread",      "Marquee on",  "FixCheckBoxes (updating)",
                                          "Marquee off", "RepaintTree", "ShowProbeFailures"};
  EXPECT_EQ(FShell.Log, steps);
  EXPECT_FALSE(FShell.Tree.Updating());
  EXPECT_EQ(FShell.ChildNames(FShell.TaskSchedulerNode()).size(), 0u) << "the listing ended";
  ASSERT_EQ(FShell.Failures.size(), 1u);
  EXPECT_EQ(FShell.Failures[0].Probe, L"");
  EXPECT_EQ(FShell.Failures[0].Reason, "tree refused");
}

TEST_F(Workers, FixAllPatchesEveryProbeButOptionalAndPatchedOnesWhateverTheCheckMarks) {
  SmallWorld();
  Enumerate();
  // A check mark taken off by hand plays no part.
  FShell.Tree.WriteCheckState(FShell.Find(L"Telemetry"), csUncheckedNormal);
  const size_t writesBefore = FMachine.Reg().Writes();

  TPatchUnpatch patch(true, FShell, FQueue);
  patch.SetMode(pmPatch);
  Run(patch);

  EXPECT_EQ(Value(L"Telemetry"), 1u);
  EXPECT_EQ(Value(L"Camera"), 0u) << "optional probes are left alone";
  EXPECT_EQ(FMachine.Reg().Writes() - writesBefore, 2u) << "Telemetry in both views, no more";
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderA, L"Consolidator"), false);
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderB, L"Proxy"), false);
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderA, L"Other"), true);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"WerSvc"), SvcStart::Disabled);
  const std::vector<std::string> rows = {
      "0 Microsoft Windows Registry |  | 0 none mixed",
      "1 Telemetry |  | 0 patched registry unchecked",
      "1 Cortana |  | 0 patched registry unchecked",
      "1 Camera |  | 0 optional registry checked",
      "1 Password |  | 0 patched optional registry unchecked",
      "0 Microsoft Task Scheduler |  | 1 none mixed",
      "1 Consolidator | Collects data | 0 patched task unchecked",
      "1 UsbCeip |  | 0 patched task unchecked",
      "1 Proxy |  | 0 patched task unchecked",
      "0 Microsoft Services |  | 2 none mixed",
      "1 DiagTrack |  | 0 patched service unchecked",
      "1 WerSvc | Error reporting | 0 patched service unchecked",
  };
  EXPECT_EQ(FShell.Rows(), rows) << "the marks last until the refresh rebuilds the tree";
  const std::vector<std::string> steps = {"Thread", "Marquee on", "RefreshProbes (busy)"};
  EXPECT_EQ(FShell.Log, steps) << "the busy state is left on for the refresh's enumeration";
  EXPECT_EQ(FShell.Thread(), &patch);
}

TEST_F(Workers, UnfixAllRollsBackEveryPatchedProbeOptionalOnesIncluded) {
  SmallWorld();
  Enumerate();
  TPatchUnpatch patch(true, FShell, FQueue);
  patch.SetMode(pmUnpatch);
  Run(patch);

  for (const auto* probe : {L"Telemetry", L"Cortana", L"Camera", L"Password"}) {
    EXPECT_EQ(Value(probe), 0u) << ToUtf8(probe);
  }
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderA, L"UsbCeip"), true);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"WerSvc"), SvcStart::Demand) << "was not patched";
  EXPECT_FALSE(FShell.Record(FShell.Find(L"Password"))->Patched);
  EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Password")), csCheckedNormal);
  EXPECT_EQ(FShell.Log.back(), "RefreshProbes (busy)");
}

TEST_F(Workers, FixAllWithNothingToDoStillRefreshes) {
  AddRegistryProbe(L"Cortana", 1);
  AddRegistryProbe(L"Camera", 0, true);
  FMachine.Tasks().AddTask(kFolderA, L"UsbCeip", false);
  AddTaskFolder(kFolderA, {L"UsbCeip"});
  Enumerate();
  const size_t writesBefore = FMachine.Reg().Writes();
  FMachine.Tasks().ClearCalls();

  TPatchUnpatch patch(true, FShell, FQueue);
  Run(patch);

  EXPECT_EQ(FMachine.Reg().Writes(), writesBefore);
  EXPECT_EQ(FMachine.Tasks().TotalCalls(), 0u) << "no probe was even looked at";
  const std::vector<std::string> steps = {"Thread", "Marquee on", "RefreshProbes (busy)"};
  EXPECT_EQ(FShell.Log, steps);
}

TEST_F(Workers, AProbeThatCannotBeAppliedIsReportedAndTheWalkGoesOn) {
  SmallWorld();
  AddRegistryProbe(L"Wifi", 0);
  Enumerate();
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().FailWrite(LM, Key(L"Telemetry"), view);
  }
  FMachine.Tasks().FailSetEnabled(kFolderA, L"Consolidator");
  FMachine.Svc().FailChange(L"WerSvc");

  TPatchUnpatch patch(true, FShell, FQueue);
  Run(patch);

  EXPECT_EQ(Value(L"Telemetry"), 0u);
  EXPECT_EQ(Value(L"Wifi"), 1u) << "applied after the failure";
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderB, L"Proxy"), false);
  std::vector<std::wstring> failed;
  for (const auto& failure : FShell.Failures) failed.push_back(failure.Probe);
  EXPECT_EQ(failed, (std::vector<std::wstring>{L"Telemetry", L"Consolidator", L"WerSvc"}));
  EXPECT_TRUE(Contains(FShell.Failures[1].Reason, "put_Enabled")) << FShell.Failures[1].Reason;
  EXPECT_TRUE(Contains(FShell.Failures[2].Reason, "ChangeServiceConfigW"));
  EXPECT_FALSE(FShell.Record(FShell.Find(L"Telemetry"))->Patched);
  EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Telemetry")), csCheckedNormal);
  const std::vector<std::string> steps = {"Thread", "Marquee on", "ShowProbeFailures",
                                          "RefreshProbes (busy)"};
  EXPECT_EQ(FShell.Log, steps);
}

TEST_F(Workers, StoppedPatchRunFinishesTheProbeUnderWayAndStillRefreshes) {
  SmallWorld();
  Enumerate();
  TPatchUnpatch patch(true, FShell, FQueue);
  // The first mark written is the first probe applied.
  FShell.OnTreeChange = [&] { patch.Terminate(); };
  Run(patch);
  FShell.OnTreeChange = nullptr;

  EXPECT_EQ(Value(L"Telemetry"), 1u);
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderA, L"Consolidator"), true);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"WerSvc"), SvcStart::Demand);
  EXPECT_EQ(FShell.Log.back(), "RefreshProbes (busy)");
}

TEST_F(Workers, RefreshAfterAPatchRunShowsTheStatesReadBackAndEndsTheBusyState) {
  SmallWorld();
  Enumerate();
  std::unique_ptr<TEnumProbes> refresh;
  // What the view does: a new tree and a new enumeration.
  FShell.OnRefresh = [&] {
    FShell.CreateRootNodes();
    refresh = std::make_unique<TEnumProbes>(true, FShell, FQueue);
    refresh->Start();
  };
  TPatchUnpatch patch(true, FShell, FQueue);
  Run(patch);
  ASSERT_TRUE(refresh);
  refresh->WaitFor();
  FShell.OnRefresh = nullptr;

  const std::vector<std::string> steps = {"Thread",      "Marquee on", "RefreshProbes (busy)",
                                          "Thread",      "Marquee on", "FixCheckBoxes (updating)",
                                          "Marquee off", "RepaintTree"};
  EXPECT_EQ(FShell.Log, steps);
  EXPECT_EQ(FShell.Thread(), refresh.get());
  EXPECT_EQ(FShell.Tree.CheckState(FShell.TaskSchedulerNode()), csUncheckedNormal);
  EXPECT_TRUE(FShell.Record(FShell.Find(L"WerSvc"))->Patched);
  EXPECT_FALSE(FShell.Record(FShell.Find(L"Camera"))->Patched);
}

TEST_F(Workers, RestorePointShowsTheBusyStateAroundTheCallAndHandsOverTheOutcome) {
  struct TCase {
    const char* Name;
    TLocalDateTime Now;
    std::string FailingCall;
    std::wstring Description;
    bool SkippedByWindows = false;
  };
  const TCase cases[] = {
      {"afternoon", {2026, 1, 2, 15, 4, 5, 0}, "", L"Stillmark 1/2/2026 3:04:05 PM"},
      {"midnight", {2026, 12, 31, 0, 0, 0, 0}, "", L"Stillmark 12/31/2026"},
      {"refused", {2026, 1, 2, 9, 0, 0, 0}, "CreateRestorePoint", L"Stillmark 1/2/2026 9:00:00 AM"},
      // Windows answers success and makes nothing when a point was made in the last 24 hours.
      {"skipped", {2026, 1, 2, 9, 0, 0, 0}, "", L"", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryMachine machine;
    SetCurrentPlatform(&machine);
    machine.LocalClock().Set(c.Now);
    if (!c.FailingCall.empty()) machine.Restore().Fail(c.FailingCall, 1058, "The service is off");
    machine.Restore().SkipNewPoints(c.SkippedByWindows);
    bool busyDuringCall = false;
    machine.Restore().SetOnCreate(
        [&](const std::wstring&) { busyDuringCall = FShell.MarqueeSeen; });
    FShell.Log.clear();
    FShell.Outcomes.clear();

    TCreateRestorePoint worker(true, FShell, FQueue);
    Run(worker);

    EXPECT_TRUE(busyDuringCall);
    const std::vector<std::string> steps = {"Marquee on", "Marquee off", "ShowRestorePointOutcome"};
    EXPECT_EQ(FShell.Log, steps) << "never registered with the busy dialog";
    ASSERT_EQ(FShell.Outcomes.size(), 1u);
    const TRestorePointOutcome& outcome = FShell.Outcomes[0];
    EXPECT_EQ(outcome.Succeeded, c.FailingCall.empty() && !c.SkippedByWindows);
    EXPECT_EQ(outcome.Skipped, c.SkippedByWindows);
    EXPECT_EQ(outcome.Call, c.FailingCall);
    if (c.SkippedByWindows) {
      EXPECT_EQ(outcome.Text(),
                "skipped by Windows: a restore point was made in the last 24 hours");
      EXPECT_TRUE(machine.Restore().Points().empty());
    } else if (c.FailingCall.empty()) {
      ASSERT_EQ(machine.Restore().Points().size(), 1u);
      const auto point = machine.Restore().Points()[0];
      EXPECT_EQ(ToUtf8(point.Description), ToUtf8(c.Description));
      EXPECT_EQ(point.RestorePointType, 0);
      EXPECT_EQ(point.EventType, 100);
    } else {
      EXPECT_EQ(outcome.Code, 1058u);
      EXPECT_EQ(outcome.Text(), "CreateRestorePoint failed with 0x00000422 (The service is off)");
      EXPECT_TRUE(machine.Restore().Points().empty());
    }
    SetCurrentPlatform(&FMachine);
  }
}

// The program's runs through the journal: each worker's run is one entry named for what the user
// did, and undoing the last one gives back the machine as it was before it.
TEST_F(Workers, EachRunIsOneJournalEntryAndUndoPutsBackTheStateBeforeIt) {
  using namespace std::chrono_literals;
  TJournaledMachine journaled(FMachine);
  TChangeJournal& journal = journaled.Journal;
  ASSERT_TRUE(journal.Open());
  SetCurrentPlatform(&journaled.Platform);
  // The whole catalogue on Windows 10: the listing creates the keys and values it misses.
  CreateRules();
  FMachine.Svc().Install(L"DiagTrack", SvcStart::Demand);
  FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Autochk", L"Proxy", true);
  const auto commands = [&] {
    std::vector<std::string> names;
    for (const TJournalRun& run : journal.ReadAll().Runs) names.push_back(run.Command);
    return names;
  };

  FShell.CreateRootNodes();
  Enumerate();
  EXPECT_EQ(commands(), (std::vector<std::string>{"List"}));
  const auto listed = FMachine.Reg().Dump();

  {
    TPatchUnpatch fix(true, FShell, FQueue);
    fix.SetMode(pmPatch);
    Run(fix);
  }
  EXPECT_NE(FMachine.Reg().Dump(), listed);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
  {
    // The patch run's last step starts a listing: that one changes nothing and leaves no entry.
    FShell.CreateRootNodes();
    Enumerate();
    TApplyGroup group(FShell, FShell.TaskSchedulerNode(), pmUnpatch, 1h, FQueue);
    group.WaitFor();
  }
  EXPECT_EQ(commands(),
            (std::vector<std::string>{"List", "Fix All", "Unfix Microsoft Task Scheduler"}));
  const auto afterGroup = FMachine.Reg().Dump();

  // The dry run names the group's run and changes nothing.
  TUndoPreview preview = PreviewUndoLast();
  ASSERT_TRUE(preview.Result.Error.empty()) << preview.Result.Error;
  ASSERT_TRUE(preview.Result.RunId);
  EXPECT_EQ(*preview.Result.RunId, journal.ReadAll().Runs.back().Id);
  ASSERT_EQ(preview.Result.Items.size(), 1u);
  EXPECT_EQ(preview.Result.Items[0].Outcome, TUndoOutcome::WouldRestore);
  EXPECT_EQ(FMachine.Reg().Dump(), afterGroup);
  {
    TUndoChanges undo(true, FShell, *preview.Result.RunId, FQueue);
    FShell.Log.clear();
    Run(undo);
  }
  EXPECT_EQ(FShell.Log, (std::vector<std::string>{"Marquee on", "Marquee off", "ShowUndoOutcome"}));
  ASSERT_EQ(FShell.UndoOutcomes.size(), 1u);
  EXPECT_EQ(FShell.UndoOutcomes[0].Items.size(), 1u);

  // Then Fix All, undone by run: the registry and the service as the listing left them.
  preview = PreviewUndoLast();
  ASSERT_TRUE(preview.Result.RunId);
  EXPECT_EQ(commands().back(), TUndoChanges::kRunCommand);
  const uint64_t fixAll = journal.ReadAll().Runs[1].Id;
  {
    TUndoChanges undo(true, FShell, fixAll, FQueue);
    Run(undo);
  }
  ASSERT_EQ(FShell.UndoOutcomes.size(), 2u);
  for (const TUndoItem& item : FShell.UndoOutcomes[1].Items) {
    SCOPED_TRACE(item.Subject);
    EXPECT_TRUE(item.Outcome == TUndoOutcome::Restored || item.Outcome == TUndoOutcome::Already)
        << UndoOutcomeWord(item.Outcome) << " " << item.Error;
  }
  EXPECT_EQ(FMachine.Reg().Dump(), listed);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Demand);

  FShell.Tree.Clear();
  FreeRules();
  SetCurrentPlatform(&FMachine);
  EmptyCatalogue();
}

// Without a journal there is nothing to undo, and the worker says why instead of changing anything.
TEST_F(Workers, UndoWithoutAJournalReportsTheReason) {
  const TUndoPreview preview = PreviewUndoLast();
  EXPECT_FALSE(preview.Result.RunId);
  EXPECT_NE(preview.Result.Error.find("no change journal"), std::string::npos);
  {
    TUndoChanges undo(true, FShell, 1, FQueue);
    Run(undo);
  }
  ASSERT_EQ(FShell.UndoOutcomes.size(), 1u);
  EXPECT_NE(FShell.UndoOutcomes[0].Error.find("no change journal"), std::string::npos);
  EXPECT_FALSE(FShell.Marquee());
}

TEST(RestorePointDescription, DateAloneOnlyAtExactlyMidnight) {
  struct TCase {
    TLocalDateTime At;
    const wchar_t* Expected;
  };
  const TCase cases[] = {
      {{2026, 3, 4, 0, 0, 0, 0}, L"Stillmark 3/4/2026"},
      {{2026, 3, 4, 0, 0, 0, 1}, L"Stillmark 3/4/2026 12:00:00 AM"},
      {{2026, 3, 4, 0, 0, 1, 0}, L"Stillmark 3/4/2026 12:00:01 AM"},
      {{2026, 3, 4, 12, 0, 0, 0}, L"Stillmark 3/4/2026 12:00:00 PM"},
      {{2026, 3, 4, 23, 59, 59, 999}, L"Stillmark 3/4/2026 11:59:59 PM"},
  };
  TMemoryClock clock;
  for (const TCase& c : cases) {
    EXPECT_EQ(ToUtf8(RestorePointDescription(c.At, clock)), ToUtf8(c.Expected));
  }
}

}  // namespace

// A root's check box: every probe of its group applied in turn on the worker, optional ones too,
// each node marked with the state read back; busy state only when the run outlasts its moment.
TEST_F(Workers, GroupRunAppliesEveryProbeOfTheRootAndMarksWhatTheSystemHolds) {
  using namespace std::chrono_literals;
  struct TCase {
    const char* Name;
    std::chrono::milliseconds BusyAfter;
    bool Busy;
  };
  SmallWorld();
  for (const TCase& c : {TCase{"quick", 1h, false}, TCase{"long", 0ms, true}}) {
    SCOPED_TRACE(c.Name);
    FShell.CreateRootNodes();
    Enumerate();
    {
      TApplyGroup group(FShell, FShell.RegistryNode(), pmPatch, c.BusyAfter, FQueue);
      group.WaitFor();
      if (c.Busy) {
        EXPECT_EQ(FShell.Thread(), nullptr) << "the busy dialog forgets the run";
      }
    }
    for (const auto* probe : {L"Telemetry", L"Cortana", L"Camera", L"Password"}) {
      EXPECT_EQ(Value(probe), 1u) << ToUtf8(probe);
      EXPECT_TRUE(FShell.Record(FShell.Find(probe))->Patched);
      EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(probe)), csUncheckedNormal);
    }
    EXPECT_EQ(FShell.Tree.CheckState(FShell.RegistryNode()), csUncheckedNormal);
    EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Consolidator")), csCheckedNormal)
        << "another group is left alone";
    const bool marqueeOn =
        std::count(FShell.Log.begin(), FShell.Log.end(), std::string("Marquee on")) == 1;
    EXPECT_EQ(marqueeOn, c.Busy);
    EXPECT_FALSE(FShell.Marquee());
    EXPECT_TRUE(FShell.Failures.empty());

    TApplyGroup back(FShell, FShell.RegistryNode(), pmUnpatch, c.BusyAfter, FQueue);
    back.WaitFor();
    for (const auto* probe : {L"Telemetry", L"Cortana", L"Camera", L"Password"}) {
      EXPECT_EQ(Value(probe), 0u) << ToUtf8(probe);
    }
    EXPECT_EQ(FShell.Tree.CheckState(FShell.RegistryNode()), csCheckedNormal);
    FShell.Log.clear();
  }
}

TEST_F(Workers, GroupRunReportsItsFailuresOnceAndNeverShowsAStateTheMachineDoesNotHave) {
  using namespace std::chrono_literals;
  SmallWorld();
  // A probe of two values whose second cannot be written: it applies in part.
  auto probe = std::make_unique<TRegistryPatcher>(L"Half", false);
  for (const auto* name : {L"First", L"Second"}) {
    auto patch = std::make_unique<TRegistryPatchInteger>(FMachine.Registry(), rhLocalMachine);
    patch->SetKeyPath(L"\\" + Key(std::wstring(L"Half") + name));
    patch->SetValueName(L"Value");
    patch->SetPatchedValue(1);
    probe->Add(std::move(patch));
    for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
      FMachine.Reg().PutDword(LM, Key(std::wstring(L"Half") + name), view, L"Value", 0);
    }
  }
  RegistryPatcherList->push_back(std::move(probe));
  FShell.CreateRootNodes();
  Enumerate();
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().FailWrite(LM, Key(L"Telemetry"), view);
    FMachine.Reg().FailWrite(LM, Key(L"HalfSecond"), view);
  }
  FShell.Tree.WriteCheckState(FShell.RegistryNode(), csUncheckedNormal);
  TApplyGroup group(FShell, FShell.RegistryNode(), pmPatch, 1h, FQueue);
  group.WaitFor();

  EXPECT_EQ(Value(L"HalfFirst"), 1u) << "the writable half was written";
  EXPECT_EQ(Value(L"Cortana"), 1u) << "the run went on after the failure";
  for (const auto* failed : {L"Telemetry", L"Half"}) {
    SCOPED_TRACE(ToUtf8(failed));
    EXPECT_FALSE(FShell.Record(FShell.Find(failed))->Patched);
    EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(failed)), csCheckedNormal);
  }
  EXPECT_EQ(FShell.Tree.CheckState(FShell.RegistryNode()), csMixedNormal);
  std::vector<std::wstring> failed;
  for (const auto& failure : FShell.Failures) failed.push_back(failure.Probe);
  EXPECT_EQ(failed, (std::vector<std::wstring>{L"Telemetry", L"Half"}));
  EXPECT_EQ(std::count(FShell.Log.begin(), FShell.Log.end(), "ShowProbeFailures"), 1);
  EXPECT_EQ(FShell.Log.back(), "ShowProbeFailures");
}

TEST_F(Workers, StoppedGroupRunGivesTheProbesLeftOverTheirOwnMarksBack) {
  using namespace std::chrono_literals;
  SmallWorld();
  FShell.CreateRootNodes();
  Enumerate();
  // As a click on the root leaves them: every child marked for the change.
  for (PVirtualNode node = FShell.Tree.GetFirstChild(FShell.RegistryNode()); node;
       node = FShell.Tree.GetNextSibling(node)) {
    FShell.Tree.WriteCheckState(node, csUncheckedNormal);
  }
  // Stopped before its first probe: its steps only run while this thread serves them.
  TApplyGroup group(FShell, FShell.RegistryNode(), pmPatch, 1h, FQueue);
  group.Terminate();
  group.WaitFor();

  EXPECT_EQ(Value(L"Telemetry"), 0u);
  EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Telemetry")), csCheckedNormal);
  EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Cortana")), csUncheckedNormal) << "patched";
  EXPECT_EQ(FShell.Tree.CheckState(FShell.RegistryNode()), csMixedNormal);
}
