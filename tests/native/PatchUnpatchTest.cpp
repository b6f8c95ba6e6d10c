// The apply worker end to end: Fix All, Unfix All and the check boxes' runs on the memory
// machine, each row marked with what the system holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "WorkersTestSupport.h"
#include "platform/TextConvert.h"
#include "workers/UntEnumProbesThread.h"
#include "workers/UntPatchUnpatchThread.h"

namespace {

TEST_F(Workers, FixAllPatchesEveryProbeButOptionalAndPatchedOnesWhateverTheCheckMarks) {
  SmallWorld();
  Enumerate();
  // A check mark taken off by hand plays no part.
  FShell.Tree.WriteCheckState(FShell.Find(L"Telemetry"), csUncheckedNormal);
  const size_t writesBefore = FMachine.Reg().Writes();

  TPatchUnpatch patch(true, FShell, AllProbes(pmPatch), FQueue);
  Run(patch);

  EXPECT_EQ(Value(L"Telemetry"), 1u);
  EXPECT_EQ(Value(L"Camera"), 0u) << "optional probes are left alone";
  EXPECT_EQ(FMachine.Reg().Writes() - writesBefore, 1u)
      << "Telemetry, once: both views share its key; the patched probes are not written again";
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
  TPatchUnpatch patch(true, FShell, AllProbes(pmUnpatch), FQueue);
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

  TPatchUnpatch patch(true, FShell, AllProbes(pmPatch), FQueue);
  Run(patch);

  EXPECT_EQ(FMachine.Reg().Writes(), writesBefore);
  EXPECT_EQ(FMachine.Tasks().Calls("put_Enabled"), 0u) << "a disabled task is read, not written";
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

  TPatchUnpatch patch(true, FShell, AllProbes(pmPatch), FQueue);
  Run(patch);

  EXPECT_EQ(Value(L"Telemetry"), 0u);
  EXPECT_EQ(Value(L"Wifi"), 1u) << "applied after the failure";
  EXPECT_EQ(FMachine.Tasks().EnabledOf(kFolderB, L"Proxy"), false);
  std::vector<std::wstring> failed;
  for (const auto& failure : FShell.Failures) failed.push_back(failure.Probe);
  EXPECT_EQ(failed, (std::vector<std::wstring>{L"Telemetry", L"Consolidator", L"WerSvc"}));
  // As the command line tells it: the value, its view and the system's reason.
  EXPECT_TRUE(Contains(FShell.Failures[0].Reason,
                       "HKLM\\SOFTWARE\\Policies\\Stillmark Test\\Telemetry\\Value"))
      << FShell.Failures[0].Reason;
  EXPECT_TRUE(Contains(FShell.Failures[0].Reason, "RegSetValueExW"));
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
  TPatchUnpatch patch(true, FShell, AllProbes(pmPatch), FQueue);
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
  TPatchUnpatch patch(true, FShell, AllProbes(pmPatch), FQueue);
  Run(patch);
  ASSERT_TRUE(refresh);
  refresh->WaitFor();
  FShell.OnRefresh = nullptr;

  const std::vector<std::string> steps = {"Thread",      "Marquee on", "RefreshProbes (busy)",
                                          "Thread",      "Marquee on", "EndListing (updating)",
                                          "Marquee off", "RepaintTree"};
  EXPECT_EQ(FShell.Log, steps);
  EXPECT_EQ(FShell.Thread(), refresh.get());
  EXPECT_EQ(FShell.Tree.CheckState(FShell.TaskSchedulerNode()), csUncheckedNormal);
  EXPECT_TRUE(FShell.Record(FShell.Find(L"WerSvc"))->Patched);
  EXPECT_FALSE(FShell.Record(FShell.Find(L"Camera"))->Patched);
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
      TPatchUnpatch group(false, FShell, CheckBox(FShell.RegistryNode(), pmPatch, c.BusyAfter),
                          FQueue);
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

    TPatchUnpatch back(false, FShell, CheckBox(FShell.RegistryNode(), pmUnpatch, c.BusyAfter),
                       FQueue);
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
  TPatchUnpatch group(false, FShell, CheckBox(FShell.RegistryNode(), pmPatch, 1h), FQueue);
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
  // Stopped before its first probe: asked to stop before it starts.
  TPatchUnpatch group(true, FShell, CheckBox(FShell.RegistryNode(), pmPatch, 1h), FQueue);
  group.Terminate();
  group.Start();
  group.WaitFor();

  EXPECT_EQ(Value(L"Telemetry"), 0u);
  EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Telemetry")), csCheckedNormal);
  EXPECT_EQ(FShell.Tree.CheckState(FShell.Find(L"Cortana")), csUncheckedNormal) << "patched";
  EXPECT_EQ(FShell.Tree.CheckState(FShell.RegistryNode()), csMixedNormal);
}

// A key that can be read but not written, as an access list that grants only reading makes it:
// the write fails its probe, named with the key and the reason, and the row is not green while
// any value is still on; its hint names what is. The same from Fix All and from the check box.
TEST_F(Workers, AWriteThatFailsIsAFailureOfItsProbeAndTheRowShowsWhatIsStillOn) {
  const std::wstring readOnly = kPolicies + L"DataCollection";
  const std::wstring writable = kPolicies + L"CurrentVersion\\DataCollection";
  struct TCase {
    const char* Name;
    bool CheckBox;
  };
  for (const TCase& c : {TCase{"Fix All", false}, TCase{"check box", true}}) {
    SCOPED_TRACE(c.Name);
    EmptyCatalogue();
    auto probe = std::make_unique<TRegistryPatcher>(L"Telemetry", false);
    for (const auto& path : {readOnly, writable}) {
      auto patch = std::make_unique<TRegistryPatchInteger>(FMachine.Registry(), rhLocalMachine);
      patch->SetKeyPath(L"\\" + path);
      patch->SetValueName(L"AllowTelemetry");
      patch->SetDefaultValue(1);
      patch->SetPatchedValue(0);
      probe->Add(std::move(patch));
      for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
        FMachine.Reg().PutDword(LM, path, view, L"AllowTelemetry", 1);
      }
    }
    RegistryPatcherList->push_back(std::move(probe));
    for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
      FMachine.Reg().FailOpen(LM, readOnly, view, WinError::AccessDenied, RegAccess::SetValue);
    }
    FShell.CreateRootNodes();
    Enumerate();
    const PVirtualNode row = FShell.Find(L"Telemetry");
    ASSERT_NE(row, nullptr) << "a key that refuses writing is listed as it is";
    EXPECT_FALSE(FShell.Record(row)->Patched);

    if (c.CheckBox) {
      TPatchUnpatch run(false, FShell, CheckBox(row, pmPatch), FQueue);
      run.WaitFor();
    } else {
      TPatchUnpatch run(true, FShell, AllProbes(pmPatch), FQueue);
      Run(run);
    }

    EXPECT_EQ(FMachine.Reg().GetDword(LM, readOnly, TRegView::Reg64, L"AllowTelemetry"), 1u);
    EXPECT_EQ(FMachine.Reg().GetDword(LM, writable, TRegView::Reg64, L"AllowTelemetry"), 0u)
        << "the other value is still written";
    ASSERT_EQ(FShell.Failures.size(), 1u);
    EXPECT_EQ(FShell.Failures[0].Probe, L"Telemetry");
    EXPECT_TRUE(
        Contains(FShell.Failures[0].Reason,
                 "HKLM\\SOFTWARE\\Policies\\Stillmark Test\\DataCollection\\AllowTelemetry"))
        << FShell.Failures[0].Reason;
    EXPECT_TRUE(Contains(FShell.Failures[0].Reason, "Access is denied"))
        << FShell.Failures[0].Reason;
    EXPECT_FALSE(FShell.Record(row)->Patched) << "switched off in part is not switched off";
    EXPECT_EQ(FShell.Tree.CheckState(row), csCheckedNormal);
    EXPECT_EQ(FShell.Record(row)->StillOn,
              (std::vector<std::wstring>{L"HKLM\\" + readOnly + L"\\AllowTelemetry"}));

    // The listing after it reads the same.
    FShell.CreateRootNodes();
    Enumerate();
    EXPECT_FALSE(FShell.Record(FShell.Find(L"Telemetry"))->Patched);
    EXPECT_EQ(FShell.Record(FShell.Find(L"Telemetry"))->StillOn.size(), 1u);
    FShell.Failures.clear();
    FMachine.Reg().ClearFaults();
  }
}
