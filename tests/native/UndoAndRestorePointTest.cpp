// The restore point and undo workers, and the program's runs through the change journal.
#include <gtest/gtest.h>

#include <chrono>

#include "../common/JournaledMachine.h"
#include "WorkersTestSupport.h"
#include "platform/TextConvert.h"
#include "workers/UndoChangesThread.h"
#include "workers/UntCreateRestorePointThread.h"
#include "workers/UntEnumProbesThread.h"
#include "workers/UntPatchUnpatchThread.h"

namespace {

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

  const auto original = FMachine.Reg().Dump();
  FShell.CreateRootNodes();
  Enumerate();
  EXPECT_EQ(commands(), (std::vector<std::string>{"List"}));
  const auto listed = FMachine.Reg().Dump();

  {
    TPatchUnpatch fix(true, FShell, AllProbes(pmPatch), FQueue);
    Run(fix);
  }
  EXPECT_NE(FMachine.Reg().Dump(), listed);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
  {
    // The patch run's last step starts a listing: that one changes nothing and leaves no entry.
    FShell.CreateRootNodes();
    Enumerate();
    TPatchUnpatch group(false, FShell, CheckBox(FShell.TaskSchedulerNode(), pmUnpatch, 1h), FQueue);
    group.WaitFor();
  }
  EXPECT_EQ(commands(),
            (std::vector<std::string>{"List", "Fix All", "Unfix Microsoft Task Scheduler"}));
  const auto afterGroup = FMachine.Reg().Dump();

  // The worker's dry run names the group's run and changes nothing; answered No, that is all.
  FShell.AgreeToUndo = false;
  FShell.Log.clear();
  {
    TUndoChanges undo(true, FShell, TUndoScope::Last, FQueue);
    Run(undo);
  }
  EXPECT_EQ(FShell.Log, (std::vector<std::string>{"Marquee on", "Marquee off", "ConfirmUndo"}));
  ASSERT_EQ(FShell.UndoQuestions.size(), 1u);
  const TUndoResult& question = FShell.UndoQuestions[0];
  ASSERT_TRUE(question.Error.empty()) << question.Error;
  ASSERT_TRUE(question.RunId);
  EXPECT_EQ(*question.RunId, journal.ReadAll().Runs.back().Id);
  ASSERT_EQ(question.Items.size(), 1u);
  EXPECT_EQ(question.Items[0].Outcome, TUndoOutcome::WouldRestore);
  EXPECT_EQ(FMachine.Reg().Dump(), afterGroup);
  EXPECT_EQ(commands().size(), 3u) << "no run without a change";

  // Answered Yes: put back in the busy state, as a run of its own, and told.
  FShell.AgreeToUndo = true;
  FShell.Log.clear();
  {
    TUndoChanges undo(true, FShell, TUndoScope::Last, FQueue);
    Run(undo);
  }
  EXPECT_EQ(FShell.Log, (std::vector<std::string>{"Marquee on", "Marquee off", "ConfirmUndo",
                                                  "Marquee on", "Marquee off", "ShowUndoOutcome"}));
  ASSERT_EQ(FShell.UndoOutcomes.size(), 1u);
  EXPECT_EQ(FShell.UndoOutcomes[0].Items.size(), 1u);
  EXPECT_EQ(commands().back(), TUndoChanges::kRunCommand);

  // Fix All's journal, one flush for all its writes, is whole: undone by run, the registry and
  // the service are as the listing left them.
  TUndoRequest request;
  request.Scope = TUndoScope::Run;
  request.RunId = journal.ReadAll().Runs[1].Id;
  const TUndoResult undone = [&] {
    const TJournalRunScope run(&journal, "undo");
    return RunUndo(journaled.Platform, InstalledUndoCatalogue(), journal.ReadAll(), request);
  }();
  for (const TUndoItem& item : undone.Items) {
    SCOPED_TRACE(item.Subject);
    EXPECT_TRUE(item.Outcome == TUndoOutcome::Restored || item.Outcome == TUndoOutcome::Already)
        << UndoOutcomeWord(item.Outcome) << " " << item.Error;
  }
  EXPECT_EQ(FMachine.Reg().Dump(), listed);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Demand);

  // Back to the originals after the runs: every value and key the listing and Fix All created is
  // gone again, and that too is a run of its own.
  {
    TPatchUnpatch fix(true, FShell, AllProbes(pmPatch), FQueue);
    Run(fix);
  }
  FShell.Log.clear();
  {
    TUndoChanges undo(true, FShell, TUndoScope::ToOriginal, FQueue);
    Run(undo);
  }
  EXPECT_EQ(FShell.Log, (std::vector<std::string>{"Marquee on", "Marquee off", "ConfirmUndo",
                                                  "Marquee on", "Marquee off", "ShowUndoOutcome"}));
  ASSERT_TRUE(FShell.UndoQuestions.back().ToOriginal);
  // This machine started with no keys at all; the top keys every Windows has stay.
  ASSERT_TRUE(original.empty());
  std::map<std::wstring, std::map<std::wstring, TRegValue>> topKeys;
  for (const wchar_t* key : {L"HKCU", L"HKCU\\SOFTWARE", L"HKLM", L"HKLM\\SOFTWARE",
                             L"HKLM\\SOFTWARE\\WOW6432NODE", L"HKLM\\SYSTEM"}) {
    topKeys[key] = {};
  }
  EXPECT_EQ(FMachine.Reg().Dump(), topKeys);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Demand);
  EXPECT_EQ(commands().back(), TUndoChanges::kOriginalRunCommand);

  FShell.Tree.Clear();
  FreeRules();
  SetCurrentPlatform(&FMachine);
  EmptyCatalogue();
}

// Without a journal there is nothing to undo: the question step is told why, and nothing runs.
TEST_F(Workers, UndoWithoutAJournalReportsTheReason) {
  {
    TUndoChanges undo(true, FShell, TUndoScope::Last, FQueue);
    Run(undo);
  }
  ASSERT_EQ(FShell.UndoQuestions.size(), 1u);
  EXPECT_FALSE(FShell.UndoQuestions[0].RunId);
  EXPECT_NE(FShell.UndoQuestions[0].Error.find("no change journal"), std::string::npos);
  EXPECT_TRUE(FShell.UndoOutcomes.empty());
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
