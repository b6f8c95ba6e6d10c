// The listing worker end to end: the memory machine underneath, the tree model and a stand-in
// for the windows above, the test's thread serving its steps as the GUI thread does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "WorkersTestSupport.h"
#include "platform/TextConvert.h"
#include "workers/UntEnumProbesThread.h"
#include "workers/UntPatchUnpatchThread.h"

namespace {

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
    "1 WerSvc |  | 0 service checked",
};

TEST_F(Workers, EnumerationListsWhatIsInstalledInCatalogueOrderWithItsState) {
  SmallWorld();
  TEnumProbes enumeration(true, FShell, FQueue);
  Run(enumeration);

  EXPECT_EQ(FShell.Rows(), kSmallWorldRows);
  const std::vector<std::string> steps = {"Thread", "Marquee on", "EndListing (updating)",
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
  // On Windows 10 missing keys are made with the values that leave the features on, except the
  // Windows 11 policies, listed switched on and left absent; before it a probe without its keys
  // is not listed, and the childless root shows checked.
  for (const TCase& c : {TCase{true, 61, csCheckedNormal}, TCase{false, 0, csCheckedNormal}}) {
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
    EXPECT_FALSE(machine.Reg().HasKey(TRegistryRoot::LocalMachine,
                                      L"SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI",
                                      TRegView::Reg64));
    if (c.Windows10) {
      EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Windows Recall")), csCheckedNormal);
    }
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
      // the tree's own rule: a mixed child (a probe that could not be read) makes the root mixed
      {{csMixedNormal}, csMixedNormal},
      {{csMixedNormal, csUncheckedNormal}, csMixedNormal},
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
    // A group is read whole before its rows are added.
    size_t RegistryKeysRead;
  };
  for (const TCase& c :
       {TCase{"during the registry probes", 2, 3}, TCase{"during the tasks", 4, 3}}) {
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
    const std::vector<std::string> steps = {"Thread", "Marquee on", "EndListing (updating)",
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

  // A probe that cannot be read is listed, marked so; a folder that cannot be read has no rows.
  const std::vector<std::string> rows = {
      "0 Microsoft Windows Registry |  | 0 none mixed",
      "1 Telemetry |  | 0 registry checked",
      "1 Cortana |  | 0 error registry mixed",
      "1 Camera |  | 0 optional registry checked",
      "1 Password |  | 0 patched optional registry unchecked",
      "0 Microsoft Task Scheduler |  | 1 none checked",
      "1 Proxy |  | 0 task checked",
      "0 Microsoft Services |  | 2 none mixed",
      "1 DiagTrack |  | 0 patched service unchecked",
      "1 WerSvc |  | 0 error service mixed",
  };
  EXPECT_EQ(FShell.Rows(), rows);
  ASSERT_EQ(FShell.Failures.size(), 3u);
  EXPECT_EQ(FShell.Failures[0].Probe, L"Cortana");
  EXPECT_TRUE(Contains(FShell.Failures[0].Reason, "REG_SZ")) << FShell.Failures[0].Reason;
  EXPECT_EQ(FShell.Record(FShell.Find(L"Cortana"))->Error, FShell.Failures[0].Reason);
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
      TPatchUnpatch worker(true, FShell, AllProbes(*run.Mode), FQueue);
      Run(worker);
    } else {
      TEnumProbes worker(true, FShell, FQueue);
      Run(worker);
      EXPECT_EQ(FShell.ChildNames(FShell.TaskSchedulerNode()).size(), 3u);
      EXPECT_EQ(FShell.ChildNames(FShell.ServicesNode()).size(), 3u);
      // Nothing is read twice: a listed task's state comes with the folder's walk, a listed
      // service's with its one configuration read, and no description is read for the tree.
      EXPECT_EQ(FMachine.Tasks().Calls("GetTask"), 0u);
      EXPECT_EQ(FMachine.Tasks().Calls("get_Enabled"), 3u);
      EXPECT_EQ(FMachine.Svc().Calls("EnumServicesStatusExW"), 1u);
      EXPECT_EQ(FMachine.Svc().Calls("OpenServiceW"), 3u);
      EXPECT_EQ(FMachine.Svc().Calls("QueryServiceConfigW"), 3u);
      EXPECT_EQ(FMachine.Svc().Calls("QueryServiceConfig2W"), 0u);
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

  const std::vector<std::string> steps = {"Thread",      "Marquee on",  "EndListing (updating)",
                                          "Marquee off", "RepaintTree", "ShowProbeFailures"};
  EXPECT_EQ(FShell.Log, steps);
  EXPECT_FALSE(FShell.Tree.Updating());
  EXPECT_EQ(FShell.ChildNames(FShell.TaskSchedulerNode()).size(), 0u) << "the listing ended";
  ASSERT_EQ(FShell.Failures.size(), 1u);
  EXPECT_EQ(FShell.Failures[0].Probe, L"");
  EXPECT_EQ(FShell.Failures[0].Reason, "tree refused");
}

// A probe whose keys refuse even reading does not vanish: it is listed, marked as an error, and
// the listing tells why; one whose keys refuse only writing is listed with its state.
TEST_F(Workers, AProbeThatCannotBeReadIsListedMarkedAndTold) {
  struct TCase {
    const char* Name;
    uint32_t Refused;  // the rights the keys refuse
    const char* Row;
  };
  const TCase cases[] = {
      {"reading refused", RegAccess::QueryValue, "1 Telemetry |  | 0 error registry mixed"},
      {"writing refused", RegAccess::SetValue, "1 Telemetry |  | 0 registry checked"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EmptyCatalogue();
    AddRegistryProbe(L"Telemetry", 0);
    for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
      FMachine.Reg().FailOpen(LM, Key(L"Telemetry"), view, WinError::AccessDenied, c.Refused);
    }
    FShell.CreateRootNodes();
    FShell.Failures.clear();
    Enumerate();
    EXPECT_EQ(FShell.Rows()[1], c.Row);
    const bool refused = c.Refused == RegAccess::QueryValue;
    ASSERT_EQ(FShell.Failures.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_EQ(FShell.Failures[0].Probe, L"Telemetry");
      EXPECT_TRUE(Contains(FShell.Failures[0].Reason, "Access is denied"));
      EXPECT_TRUE(Contains(FShell.Failures[0].Reason, "Stillmark Test\\Telemetry"))
          << FShell.Failures[0].Reason;
    }
    FMachine.Reg().ClearFaults();
  }
}

// A listing that makes what is missing (Windows 10) reads each probe once: each of its keys is
// opened once in each view, whatever the number of its values there, and each value is read once,
// the first listing included, which gives the absent values their defaults as it reads them. A
// key that refuses writing is read as it is.
TEST_F(Workers, AListingThatKeepsMissingValuesAbsentListsThemSwitchedOnAndMakesNothing) {
  // Once the original settings are back, a listing that made the missing values again would
  // undo them. Each probe is still listed, switched on as Windows' default leaves it.
  TMemoryMachine machine;
  SetCurrentPlatform(&machine);
  machine.SetWindows10(true);
  CreateRules();
  FShell.CreateRootNodes();
  TEnumProbes enumeration(true, FShell, FQueue);
  enumeration.SetCreateMissing(false);
  Run(enumeration);

  std::vector<std::string> registry;
  for (const auto& probe : *RegistryPatcherList) registry.push_back(ToUtf8(probe->Name()));
  EXPECT_EQ(FShell.ChildNames(FShell.RegistryNode()), registry);
  for (const std::string& row : FShell.Rows()) {
    if (row.find(" registry ") == std::string::npos) continue;
    EXPECT_TRUE(row.ends_with(" registry checked")) << row;
  }
  EXPECT_EQ(machine.Reg().Writes(), 0u);
  for (const wchar_t* key : {L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
                             L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search"}) {
    for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
      EXPECT_FALSE(machine.Reg().HasKey(TRegistryRoot::LocalMachine, key, view)) << ToUtf8(key);
    }
  }
  EXPECT_TRUE(FShell.Failures.empty());
  FShell.Tree.Clear();
  FreeRules();
  SetCurrentPlatform(&FMachine);
  EmptyCatalogue();
}

TEST_F(Workers, AListingOpensEachKeyOncePerViewAndReadsEachValueOnce) {
  auto probe = std::make_unique<TRegistryPatcher>(L"Telemetry", true);
  const struct {
    const wchar_t* Key;
    const wchar_t* Value;
  } patches[] = {{L"Shared", L"First"}, {L"Own", L"Alone"}, {L"shared", L"Second"}};
  for (const auto& p : patches) {
    auto patch = std::make_unique<TRegistryPatchInteger>(FMachine.Registry(), rhLocalMachine);
    patch->SetKeyPath(L"\\" + Key(p.Key));
    patch->SetValueName(p.Value);
    patch->SetDefaultValue(0);
    patch->SetPatchedValue(1);
    probe->Add(std::move(patch));
  }
  RegistryPatcherList->push_back(std::move(probe));
  // Only the first value is there; "Own" is not even a key.
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().PutDword(LM, Key(L"Shared"), view, L"First", 1);
  }
  struct TCase {
    const char* Name;
    bool RefuseWriting;  // the key of two values refuses writing
    size_t Opens, Creates, Writes;
  };
  // Both keys are shared by the two views: the 64-bit pass finds what the 32-bit pass made. A
  // refused key is opened again for reading alone.
  const TCase cases[] = {
      {"first listing", false, 4, 1, 2},
      {"second listing", false, 4, 0, 0},
      {"writing refused", true, 6, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.RefuseWriting) {
      for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
        FMachine.Reg().FailOpen(LM, Key(L"Shared"), view, WinError::AccessDenied,
                                RegAccess::SetValue);
      }
    }
    FMachine.Reg().ClearAccesses();
    const size_t queries = FMachine.Reg().Queries();
    const size_t writes = FMachine.Reg().Writes();
    FShell.CreateRootNodes();
    FShell.Failures.clear();
    Enumerate();
    const auto calls = [&](const char* call) {
      const auto accesses = FMachine.Reg().Accesses();
      return static_cast<size_t>(std::count_if(accesses.begin(), accesses.end(),
                                               [&](const auto& a) { return a.Call == call; }));
    };
    EXPECT_EQ(calls("RegOpenKeyExW"), c.Opens);
    EXPECT_EQ(calls("RegCreateKeyExW"), c.Creates);
    EXPECT_EQ(FMachine.Reg().Queries() - queries, 6u) << "three values, two views";
    EXPECT_EQ(FMachine.Reg().Writes() - writes, c.Writes);
    EXPECT_EQ(FShell.Rows().at(1), "1 Telemetry |  | 0 registry checked");
    EXPECT_TRUE(FShell.Failures.empty());
    EXPECT_EQ(FMachine.Reg().GetDword(LM, Key(L"Own"), TRegView::Reg64, L"Alone"), 0u);
    FMachine.Reg().ClearFaults();
  }
}

}  // namespace
