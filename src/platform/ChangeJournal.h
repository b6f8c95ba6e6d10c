// The change journal: every change Stillmark makes to the registry, the services and the tasks,
// written and flushed before the change is made, grouped in runs (a listing, Fix All, one
// command line...). Apart from the runs it keeps the first state ever seen of each value, key,
// service and task ("originals"), which trimming the run history never touches.
//
// Files, one record a line, fields separated by tabs and ended by a checksum:
//   runs.log        run / value / key / service / task / failed records, oldest first
//   originals.log   value / key / service / task records, the first one of a subject wins
// A file that cannot be read whole is kept aside as NAME.damaged-N.log and a fresh one started;
// every readable record of every file still counts.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Registry.h"

// The journal cannot be used or written; the message names the path.
class EJournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the journal's files live. The Windows one checks and creates a folder that only SYSTEM
// and Administrators can write; tests keep the files in memory.
class IJournalStore {
 public:
  virtual ~IJournalStore() = default;
  // The folder, for messages.
  virtual std::string Location() = 0;
  // Creates the folder when it is missing and checks that it is safe to use; raises EJournalError
  // naming the path when it is not.
  virtual void Prepare() = 0;
  // The names of the files in the folder.
  virtual std::vector<std::string> Files() = 0;
  // The whole file; empty when there is no such file. Raises EJournalError.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  // Appends and returns only once the bytes are on the disk. Raises EJournalError.
  virtual void Append(const std::string& name, std::string_view text) = 0;
  // Writes the file whole, or leaves the old one as it was. Raises EJournalError.
  virtual void Replace(const std::string& name, std::string_view text) = 0;
  // Raises EJournalError.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
};

enum class TJournalKind : uint8_t { Run, Value, Key, Service, Task, Failed };

struct TJournalRun {
  uint64_t Id = 0;
  std::string Time;  // UTC, "2026-12-16T18:44:38Z"
  std::string Program;
  std::string Account;
  std::string Command;
};

// One change, or the first state of a subject in the originals.
struct TJournalChange {
  TJournalKind Kind = TJournalKind::Value;
  uint64_t Run = 0;
  uint64_t Seq = 0;  // unique within the journal; a failed record names the change it voids
  // Value and key: the root, the view written (RegAccess::Wow64_32Key or _64Key) and the path
  // relative to the root. Task: Path is the folder.
  TRegistryRoot Root = TRegistryRoot::LocalMachine;
  uint32_t View = RegAccess::Wow64_64Key;
  std::wstring Path;
  std::wstring Name;  // value, service or task name
  // Value: empty when absent. A key record means the key did not exist before.
  std::optional<TRegValue> Before;
  std::optional<TRegValue> After;
  // Service: start type; task: 1 enabled, 0 disabled.
  uint32_t StateBefore = 0;
  uint32_t StateAfter = 0;
};

// One line of a journal file, without its line end.
std::string FormatJournalRun(const TJournalRun& run);
std::string FormatJournalChange(const TJournalChange& change);
// Parses one line; false when it is not a whole, well-formed record (cut short, altered).
bool ParseJournalLine(std::string_view line, std::optional<TJournalRun>& run,
                      std::optional<TJournalChange>& change);

// The identity of what a change touches: the same value seen through both views of a key they
// share is one subject.
std::wstring JournalSubject(const TJournalChange& change);

// What undo and history read: every record that could be read, in the order written.
struct TJournalContents {
  std::vector<TJournalRun> Runs;
  std::vector<TJournalChange> Changes;
  std::vector<TJournalChange> Originals;  // one per subject, the first seen
  std::vector<uint64_t> FailedSeqs;       // changes that were not made
  std::vector<std::string> Problems;      // lines that could not be read, named
};

class TChangeJournal {
 public:
  TChangeJournal(IJournalStore& store, std::string program, std::string account);
  TChangeJournal(const TChangeJournal&) = delete;
  TChangeJournal& operator=(const TChangeJournal&) = delete;

  // Checks the store and reads the files; a damaged file is kept aside and a fresh one started,
  // which TakeNotices() tells. False when the journal cannot be used: Error() says why.
  bool Open();
  bool IsOpen() const;
  const std::string& Error() const { return FError; }
  // What Open found to tell the run (a damaged file kept aside), each told once.
  std::vector<std::string> TakeNotices();
  std::string Location() { return FStore.Location(); }

  // Starts a run: its entry is written with its first change, so a run that changes nothing
  // leaves no entry.
  void BeginRun(std::string command);
  void EndRun();

  // Write-ahead: writes the change (and, for a subject seen for the first time, its original)
  // and returns its sequence number once it is on the disk. A change outside a run gets a run of
  // its own. Raises EJournalError when the journal is not open or cannot be written: the change
  // must then not be made.
  uint64_t Record(TJournalChange change);
  // The change of seq was not made.
  void RecordFailed(uint64_t seq);
  // Write-ahead for many changes at once: the changes the run is about to make, on the disk with
  // one flush. A later Record of one of them (the same subject, state before and after) writes
  // nothing and returns its number; those the run ends without making are marked not made. After
  // a crash they stay unmarked, and undo finds each such subject already as it was before.
  // Raises EJournalError as Record does: then none of them may be made.
  void RecordAhead(std::vector<TJournalChange> changes);

  // Every record of every file, damaged ones included.
  TJournalContents ReadAll();

  // Tests: the clock (seconds since 1970, UTC) and the number of runs kept (at most; trimming
  // goes down to half of it).
  void SetClock(std::function<int64_t()> clock) { FClock = std::move(clock); }
  void SetRunLimit(size_t limit) { FRunLimit = limit; }

  static constexpr const char* kRunsFile = "runs.log";
  static constexpr const char* kOriginalsFile = "originals.log";

 private:
  void KeepAsideIfDamaged(const std::string& name);
  void CheckOpenLocked() const;
  // Numbers the changes and writes them, with the run's entry when it has none yet.
  void WriteLocked(std::vector<TJournalChange>& changes);
  std::optional<uint64_t> TakeAheadLocked(const TJournalChange& change);
  // The record that the change of seq was not made.
  std::string FailedLineLocked(uint64_t seq) const;
  void TrimLocked();
  TJournalContents ReadAllLocked();

  mutable std::mutex FLock;
  IJournalStore& FStore;
  std::string FProgram;
  std::string FAccount;
  bool FOpen = false;
  std::string FError;
  std::vector<std::string> FNotices;
  std::function<int64_t()> FClock;
  size_t FRunLimit = 200;
  uint64_t FNextRun = 1;
  uint64_t FNextSeq = 1;
  std::optional<std::string> FPendingCommand;  // a run begun and not yet written
  uint64_t FCurrentRun = 0;                    // the run written, 0 outside one
  size_t FRunsInFile = 0;
  std::set<std::wstring> FOriginalSubjects;
  // Written by RecordAhead and not yet recorded as made, with their subjects.
  std::vector<std::pair<std::wstring, TJournalChange>> FAhead;
};

// One run for as long as it lives (a command, Fix All, one probe's check box), ended however the
// work ends; nothing with a null journal.
class TJournalRunScope {
 public:
  TJournalRunScope(TChangeJournal* journal, std::string command) : FJournal(journal) {
    if (FJournal) FJournal->BeginRun(std::move(command));
  }
  ~TJournalRunScope() {
    if (FJournal) FJournal->EndRun();
  }
  TJournalRunScope(const TJournalRunScope&) = delete;
  TJournalRunScope& operator=(const TJournalRunScope&) = delete;

 private:
  TChangeJournal* FJournal;
};

// "2026-12-16T18:44:38Z".
std::string JournalTimeText(int64_t secondsSince1970);
