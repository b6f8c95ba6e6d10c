// The words around "Undo Last Changes": which box, what it lists and how a long list is cut.
#include <gtest/gtest.h>

#include "platform/TextConvert.h"
#include "workers/UndoMessages.h"

namespace {

TJournalChange Value(const wchar_t* name, const wchar_t* path, bool view32 = false) {
  TJournalChange change;
  change.Kind = TJournalKind::Value;
  change.Path = path;
  change.Name = name;
  change.View = view32 ? RegAccess::Wow64_32Key : RegAccess::Wow64_64Key;
  return change;
}
TJournalChange Key(const wchar_t* path) {
  TJournalChange change = Value(L"", path);
  change.Kind = TJournalKind::Key;
  return change;
}
TJournalChange Named(TJournalKind kind, const wchar_t* name) {
  TJournalChange change;
  change.Kind = kind;
  change.Path = L"\\Microsoft\\Windows\\Autochk";
  change.Name = name;
  return change;
}

const TJournalChange kTelemetry = Value(L"AllowTelemetry", L"SOFTWARE\\Policies\\DataCollection");

TUndoItem Item(TUndoOutcome outcome, const TJournalChange& target, const char* now = "1",
               const char* restore = "absent") {
  TUndoItem item;
  item.Target = target;
  item.Outcome = outcome;
  item.Now = now;
  item.Restore = restore;
  if (outcome == TUndoOutcome::Failed) item.Error = "RegSetValueExW failed with 5";
  return item;
}

TUndoResult Result(std::vector<TUndoItem> items, std::optional<uint64_t> run = 7) {
  TUndoResult result;
  result.RunId = run;
  result.Items = std::move(items);
  return result;
}

std::string Words(const TUndoBox& box) {
  static const char* kinds[] = {"information", "question", "success", "warning", "error"};
  std::string text = std::string(kinds[static_cast<int>(box.Kind)]) + " | " + ToUtf8(box.Lead);
  for (const auto& line : box.List) text += " [" + ToUtf8(line) + "]";
  if (!box.Tail.empty()) text += " | " + ToUtf8(box.Tail);
  return text;
}

const std::wstring kRun = L"\u201CFix All\u201D of 2026-12-16 18:44 UTC";

}  // namespace

TEST(UndoMessages, QuestionAfterTheDryRun) {
  TUndoResult failed;
  failed.Error = "the change journal C:\\J\\runs.log could not be read";
  const auto service = [](const wchar_t* name) { return Named(TJournalKind::Service, name); };
  const struct {
    const char* Name;
    TUndoResult DryRun;
    std::string Expected;
  } cases[] = {
      {"no run at all", Result({}, std::nullopt),
       "information | There is nothing to undo: Stillmark has no recorded changes on this "
       "computer."},
      {"journal unreadable", failed,
       "error | The last changes cannot be undone: the change journal C:\\J\\runs.log could not "
       "be read"},
      {"everything already as before", Result({Item(TUndoOutcome::Already, kTelemetry)}),
       "information | There is nothing to put back: what \u201CFix All\u201D of 2026-12-16 18:44 "
       "UTC changed is already as it was before."},
      {"only changes by someone else",
       Result({Item(TUndoOutcome::ChangedSince, service(L"DiagTrack"), "manual", "automatic")}),
       "warning | There is nothing Stillmark can put back from \u201CFix All\u201D of 2026-12-16 "
       "18:44 UTC. These are left alone: [service DiagTrack: changed by someone else since (now "
       "manual), left alone]"},
      {"a value that was absent is removed", Result({Item(TUndoOutcome::WouldRestore, kTelemetry)}),
       "question | Undo puts back what was there before \u201CFix All\u201D of 2026-12-16 18:44 "
       "UTC (1 setting): [AllowTelemetry in DataCollection (64-bit): removed] | Put them back "
       "now?"},
      {"some put back, some left alone",
       Result({Item(TUndoOutcome::WouldRestore, Named(TJournalKind::Task, L"Proxy"), "disabled",
                    "enabled"),
               Item(TUndoOutcome::WouldRestore, service(L"WerSvc"), "disabled", "manual"),
               Item(TUndoOutcome::WouldRestore, Value(L"", L"SOFTWARE\\Policies\\X\\", true), "1",
                    "0"),
               Item(TUndoOutcome::Already, kTelemetry),
               Item(TUndoOutcome::NotEmpty, Key(L"SOFTWARE\\Policies\\DataCollection")),
               Item(TUndoOutcome::Outside, Value(L"Start", L"SYSTEM\\Y"))}),
       "question | Undo puts back what was there before \u201CFix All\u201D of 2026-12-16 18:44 "
       "UTC (3 settings): [task Proxy: back to enabled] [service WerSvc: back to manual] "
       "[(default) in X (32-bit): back to 0] | 2 others are left alone: changed by someone else "
       "since, or not Stillmark's. Put them back now?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Words(UndoQuestion(c.DryRun, kRun)), c.Expected);
  }
}

TEST(UndoMessages, OutcomeSaysWhatWasPutBackAndWhyTheRestWasLeftAlone) {
  const TJournalChange service = Named(TJournalKind::Service, L"DiagTrack");
  const struct {
    const char* Name;
    TUndoResult Done;
    std::string Expected;
  } cases[] = {
      {"all put back",
       Result({Item(TUndoOutcome::Restored, kTelemetry), Item(TUndoOutcome::Restored, service)}),
       "success | 2 settings were put back as they were before \u201CFix All\u201D of 2026-12-16 "
       "18:44 UTC."},
      {"one put back, one already",
       Result({Item(TUndoOutcome::Restored, kTelemetry), Item(TUndoOutcome::Already, service)}),
       "success | 1 setting was put back as it was before \u201CFix All\u201D of 2026-12-16 "
       "18:44 UTC. 1 other was already as before."},
      {"nothing needed", Result({Item(TUndoOutcome::Already, service)}),
       "information | Nothing needed putting back. 1 other was already as before."},
      {"changed since in between",
       Result({Item(TUndoOutcome::Restored, kTelemetry),
               Item(TUndoOutcome::ChangedSince, service, "manual", "automatic")}),
       "warning | 1 setting was put back as it was before \u201CFix All\u201D of 2026-12-16 "
       "18:44 UTC. These were not put back: [service DiagTrack: changed by someone else since "
       "(now manual), left alone] | Stillmark puts back only what it left there itself; what "
       "someone else changed since stays as it is."},
      {"a failure is an error",
       Result({Item(TUndoOutcome::Failed, kTelemetry),
               Item(TUndoOutcome::NotEmpty, Key(L"SOFTWARE\\Policies\\DataCollection"))}),
       "error | Nothing was put back: [AllowTelemetry in "
       "DataCollection (64-bit): RegSetValueExW failed with 5] [key DataCollection (64-bit): "
       "holds other values now, left alone] | Stillmark puts back only what it left there "
       "itself; what someone else changed since stays as it is."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Words(UndoOutcome(c.Done, kRun)), c.Expected);
  }
}

TEST(UndoMessages, LongListsEndWithHowManyMore) {
  const auto lines = [](size_t count) {
    std::vector<std::wstring> all;
    for (size_t i = 1; i <= count; ++i) all.push_back(L"v" + std::to_wstring(i));
    return all;
  };
  const struct {
    size_t Count;
    size_t Max;
    std::vector<std::wstring> Expected;
  } cases[] = {
      {0, 3, {}},
      {3, 3, {L"v1", L"v2", L"v3"}},
      {4, 3, {L"v1", L"v2", L"and 2 more"}},
      {40, 8, {L"v1", L"v2", L"v3", L"v4", L"v5", L"v6", L"v7", L"and 33 more"}},
      {5, 0, {L"v1", L"v2", L"v3", L"v4", L"v5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + " lines, at most " + std::to_string(c.Max));
    EXPECT_EQ(CutUndoList(lines(c.Count), c.Max), c.Expected);
  }
  // A whole dry run of many values shows the first ones and the count of the rest.
  std::vector<TUndoItem> many(20, Item(TUndoOutcome::WouldRestore, kTelemetry));
  const TUndoBox box = UndoQuestion(Result(many), kRun);
  ASSERT_EQ(box.List.size(), kUndoListLines);
  EXPECT_EQ(box.List.back(), L"and 13 more");
  EXPECT_NE(box.Lead.find(L"(20 settings)"), std::wstring::npos);
}

TEST(UndoMessages, RunWordsNameTheRunOrFallBack) {
  TJournalContents contents;
  contents.Runs.push_back({3, "2026-12-16T18:44:38Z", "Stillmark", "PC\\admin", "Fix All"});
  EXPECT_EQ(UndoRunWords(contents, 3), kRun);
  EXPECT_EQ(UndoRunWords(contents, 4), L"the last run");
  EXPECT_EQ(UndoRunWords(contents, std::nullopt), L"the last run");
}

TEST(UndoMessages, GoingBackToTheOriginalsIsAskedAsWhatWasThereBeforeStillmark) {
  TJournalContents contents;
  contents.Runs.push_back({3, "2026-12-16T18:44:38Z", "Stillmark", "PC\\admin", "Fix All"});
  TUndoResult toOriginal = Result({Item(TUndoOutcome::WouldRestore, kTelemetry)});
  toOriginal.RunId.reset();
  toOriginal.ToOriginal = true;
  EXPECT_EQ(UndoScopeWords(contents, toOriginal), L"Stillmark");
  const TUndoBox question = UndoQuestion(toOriginal, UndoScopeWords(contents, toOriginal));
  EXPECT_EQ(question.Kind, TUndoBoxKind::Question);
  EXPECT_EQ(question.Lead, L"Undo puts back what was there before Stillmark (1 setting):");
  // Nothing recorded at all: nothing to put back, and no question.
  TUndoResult empty;
  empty.ToOriginal = true;
  EXPECT_EQ(UndoQuestion(empty, L"Stillmark").Kind, TUndoBoxKind::Information);
}

TEST(UndoMessages, DriftQuestionNamesTheProbesAndCountsThem) {
  const TUndoBox four =
      DriftQuestion({L"Telemetry", L"Microsoft Cortana", L"Taskbar Search on Web", L"DiagTrack"});
  EXPECT_EQ(four.Kind, TUndoBoxKind::Question);
  EXPECT_EQ(four.Lead, L"Windows switched 4 settings back on since you last fixed them:");
  EXPECT_EQ(four.List.size(), 4u);
  EXPECT_EQ(four.List[3], L"DiagTrack");
  EXPECT_EQ(four.Tail, L"Switch them off again?");
  const TUndoBox one = DriftQuestion({L"Telemetry"});
  EXPECT_EQ(one.Lead, L"Windows switched 1 setting back on since you last fixed it:");
  EXPECT_EQ(one.Tail, L"Switch it off again?");
}
