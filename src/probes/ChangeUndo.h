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
struct TUndoStep {
  TJournalChange Target;
  bool ExpectedKnown = true;
};

// The steps of a request, in the order to run them (last change first). Empty with error set
// when the run asked for is not in the journal.
std::vector<TUndoStep> PlanUndo(const TJournalContents& contents, const TUndoRequest& request,
                                std::optional<uint64_t>& runId, std::string& error);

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
  std::vector<TUndoItem> Items;
  std::vector<std::string> Problems;  // unreadable journal lines
  std::string Error;                  // the request could not be served (no such run)
};

// Runs a request on the platform (through the journal when it keeps one, so an undo is a run
// that can be undone too).
TUndoResult RunUndo(IPlatform& platform, const TUndoCatalogue& catalogue,
                    const TJournalContents& contents, const TUndoRequest& request);

// "restored", "would-restore", "already", "changed-since", "not-empty", "outside", "failed".
const char* UndoOutcomeWord(TUndoOutcome outcome);
// Whether the outcome leaves the request not done (for the exit code).
bool UndoOutcomeFails(TUndoOutcome outcome);
