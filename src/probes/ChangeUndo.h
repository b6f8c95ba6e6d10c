// Undo: puts back the state before a run, or the first state Stillmark ever saw, from the change
// journal. Only what the catalogue knows is touched, whatever the journal says; a value, service
// or task that someone else changed after Stillmark is reported and left alone unless forced.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "probes/UntRegistryPatcherObject.h"
#include "probes/UntServicesPatcherObject.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

// What undo may touch: the catalogue's values, their keys (and the keys above them that a
// creation may have made), services and tasks.
class TUndoCatalogue {
 public:
  TUndoCatalogue(const TRegistryPatcherList& registry, const TTaskSchedulerPatcherList& folders,
                 const TServicesPatcher& services);
  bool Allows(const TJournalChange& change) const;

 private:
  std::set<std::wstring> FValues;
  std::set<std::wstring> FKeys;
  std::set<std::wstring> FServices;
  std::set<std::wstring> FTasks;
};

enum class TUndoScope : uint8_t { Last, Run, ToOriginal };

struct TUndoRequest {
  TUndoScope Scope = TUndoScope::Last;
  uint64_t RunId = 0;  // with TUndoScope::Run
  bool Force = false;
  bool DryRun = false;
};

// One subject to put back: Target is the state to restore (Before / StateBefore; a key record
// means "no such key"), Expected what Stillmark left there (After / StateAfter), when known.
// TargetKnown is false when neither the originals nor the runs still hold the first state.
struct TUndoStep {
  TJournalChange Target;
  bool ExpectedKnown = true;
  bool TargetKnown = true;
};

// What a request comes to. "undo" (the last run) takes the last run that changed something or
// was cut short; when that run is an undo cut short, or an undo and --force is given, it is that
// undo's own target again (Finishing names the undo), so that an undo is finished, never undone,
// by the next. A run cut short before its first change has nothing to put back (Note says so),
// and once an undo has passed over it the next goes on to the run before.
struct TUndoPlan {
  std::optional<uint64_t> RunId;  // the run undone; none with ToOriginal
  bool ToOriginal = false;
  std::optional<uint64_t> Finishing;
  std::vector<TUndoStep> Steps;  // in the order to run them (last change first)
  // What of the run could not be read (its entry, lines beside its records): not put back.
  std::vector<std::string> Unread;
  std::string Note;
  std::string Error;  // the run asked for is not in the journal
};
TUndoPlan PlanUndo(const TJournalContents& contents, const TUndoRequest& request);

enum class TUndoOutcome : uint8_t {
  Restored,
  WouldRestore,
  Already,       // already as it was before
  ChangedSince,  // changed by someone else after Stillmark: left alone
  NotEmpty,      // a key Stillmark created holds something now: left alone
  Outside,       // not in the catalogue: ignored
  Failed
};

// Whether to put back a state: already there, put back (what Stillmark left is still there, or
// forced), or changed by someone else since.
TUndoOutcome DecideUndo(bool currentIsTarget, bool currentIsExpected, bool expectedKnown,
                        bool force, bool dryRun);

struct TUndoItem {
  TJournalChange Target;
  TUndoOutcome Outcome = TUndoOutcome::Failed;
  std::string Subject;  // "HKLM\...\Value (32-bit view)", "service X", "task \F\N"
  std::string Now;      // what is there now, in words
  std::string Restore;  // what undo puts back, in words
  std::string Error;
};

struct TUndoResult {
  std::optional<uint64_t> RunId;  // the run undone
  bool ToOriginal = false;
  std::optional<uint64_t> Finishing;  // the undo this one finishes
  std::vector<TUndoItem> Items;
  std::vector<std::string> Problems;  // unreadable journal lines
  std::vector<std::string> Unread;    // what of the run undone could not be read
  std::string Note;
  std::string Error;  // the request could not be served (no such run, the journal refused it)
};

// Runs a request on the platform (through the journal when it keeps one, so an undo is a run
// that can be undone too: it records which run it undoes before its first change).
TUndoResult RunUndo(IPlatform& platform, const TUndoCatalogue& catalogue,
                    const TJournalContents& contents, const TUndoRequest& request);

// In words, for reports: a value's data ("0", "\"Deny\"", "absent"), a start type
// ("automatic", "disabled"), a task's state ("enabled"), and what a change touches
// ("HKLM\...\Value (64-bit view)", "service X", "task \F\N").
std::string RegValueWords(const std::optional<TRegValue>& value);
std::string StartTypeWords(uint32_t startType);
std::string EnabledWords(uint32_t enabled);
std::string ChangeSubjectWords(const TJournalChange& change);

// "restored", "would-restore", "already", "changed-since", "not-empty", "outside", "failed".
const char* UndoOutcomeWord(TUndoOutcome outcome);
// Whether the outcome leaves the request not done (for the exit code).
bool UndoOutcomeFails(TUndoOutcome outcome);
