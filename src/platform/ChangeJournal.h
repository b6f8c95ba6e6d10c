// The change journal: every change Stillmark makes to the registry, the services and the tasks,
// written and flushed before the change is made, grouped in runs (a listing, Fix All, one
// command line...). Apart from the runs it keeps the first state ever seen of each value, key,
// service and task ("originals"), which trimming the run history never touches.
//
// Files (their records: JournalFormat.h):
//   runs.log        run / undoes / value / key / service / task / failed / end records
//   originals.log   value / key / service / task records, the first one of a subject wins
// A file that cannot be read whole is kept aside as NAME.damaged-N.log and a fresh one started;
// every readable record of every file still counts.
//
// Runs of several processes (the program and the command line) share the files: a run holds the
// store's lock from its beginning to its end, and takes its number under it.
//
// Failures: a journal that cannot be used or written raises EJournalError where a change is to be
// journalled, so that the change is not made (write-ahead fails closed). Writing what follows a
// change (its "not made" mark, the end of the run) and trimming never raise: left undone, they
// leave the journal as a crash would, which undo reads correctly. Beginning a run while one is
// open is a programming error (std::logic_error).
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "JournalFormat.h"

// The journal cannot be used or written; the message names the path.
class EJournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Another run (of this or another process) holds the journal.
class EJournalBusy : public EJournalError {
 public:
  using EJournalError::EJournalError;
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
  // Takes the lock one run at a time holds, across processes, waiting at most wait for another
  // holder to let it go: raises EJournalBusy when it does not, EJournalError when the lock cannot
  // be taken at all.
  virtual void Lock(std::chrono::milliseconds wait) = 0;
  // Lets the lock go, and every file held open since it was taken. Never raises.
  virtual void Unlock() = 0;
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

// What undo and history read: every record that could be read, in the order written.
struct TJournalContents {
  // Oldest first. A run whose entry could not be read but whose changes could, after every run
  // whose entry was read, is listed too (EntryRead false). Runs that ended having changed nothing
  // (a listing that created nothing) are left out.
  std::vector<TJournalRun> Runs;
  std::vector<TJournalChange> Changes;    // made or not, in the order written
  std::vector<TJournalChange> Originals;  // one per subject, the first seen
  std::vector<uint64_t> FailedSeqs;       // changes that were not made
  std::vector<TJournalProblem> Problems;  // lines that could not be read, named
  // Changes that trimming by version 1 kept from runs it dropped: the last, not the first, change
  // of their subject (trimming now keeps both).
  std::set<uint64_t> Version1Carried;
};

class TChangeJournal {
 public:
  TChangeJournal(IJournalStore& store, std::string program, std::string account);
  TChangeJournal(const TChangeJournal&) = delete;
  TChangeJournal& operator=(const TChangeJournal&) = delete;

  // Checks the store and, when no other run holds it, keeps a damaged file aside (which
  // TakeNotices() tells). False when the journal cannot be used: Error() says why.
  bool Open();
  bool IsOpen() const;
  const std::string& Error() const { return FError; }
  // What was found to tell the run (a damaged file kept aside), each told once.
  std::vector<std::string> TakeNotices();
  std::string Location() { return FStore.Location(); }

  // Starts a run: takes the store's lock (waiting for another run to end, at most the lock wait),
  // takes the run's number and writes its entry to the disk. Raises EJournalBusy when another run
  // holds the journal, EJournalError when the entry cannot be written; the run is then refused:
  // each change journalled in it raises the same error. std::logic_error when a run is open.
  // However it ends, EndRun ends the run. A run begun AtFirstChange does all of this at its first
  // change instead (raising there what it would raise here), and leaves nothing in the journal
  // when it changes nothing: a listing, which changes something only on a machine missing its
  // defaults.
  enum class TEntry { AtStart, AtFirstChange };
  void BeginRun(std::string command, TEntry entry = TEntry::AtStart);
  // Marks what was written ahead and not made, writes the run's end (unless it was cut short: an
  // exception is leaving it) and lets the lock go.
  void EndRun(bool cutShort = false);

  // Write-ahead: writes the change (and, for a subject seen for the first time, its original)
  // and returns its sequence number once it is on the disk. Raises EJournalError when the journal
  // is not open, the run was refused or the journal cannot be written: the change must then not
  // be made. std::logic_error outside a run.
  uint64_t Record(TJournalChange change);
  // The change of seq was not made.
  void RecordFailed(uint64_t seq);
  // Write-ahead for many changes at once: the changes the run is about to make, on the disk with
  // one flush. A later Record of one of them (the same subject, state before and after) writes
  // nothing and returns its number; those the run ends without making are marked not made. After
  // a crash they stay unmarked, and undo finds each such subject already as it was before.
  // Raises as Record does: then none of them may be made.
  void RecordAhead(std::vector<TJournalChange> changes);
  // That the run undoes run target (0: the originals); written before its first change, so that an
  // undo cut short is finished by the next. Raises as Record does.
  void RecordUndoes(uint64_t target);

  // Every record of every file, damaged ones included, but those of the run in progress. A
  // per-user record that names no account (written before accounts were) is read as one of the
  // account set here (its SID; empty: not known): the process's own unless told otherwise.
  TJournalContents ReadAll();
  void SetUnnamedUser(std::wstring sid);

  // Tests: the clock (seconds since 1970, UTC), the number of runs kept (at most; trimming
  // goes down to half of it) and how long a run waits for another to end.
  void SetClock(std::function<int64_t()> clock) { FClock = std::move(clock); }
  void SetRunLimit(size_t limit) { FRunLimit = limit; }
  void SetLockWait(std::chrono::milliseconds wait) { FLockWait = wait; }

  static constexpr const char* kRunsFile = "runs.log";
  static constexpr const char* kOriginalsFile = "originals.log";

 private:
  void KeepAsideIfDamaged(const std::string& name);
  // Under the store's lock: keeps damaged files aside and reads the numbers and subjects in use.
  void LoadLocked();
  void CheckRunLocked() const;
  // CheckRunLocked, then the entry of a run begun AtFirstChange that has not written it yet.
  void StartPendingRunLocked();
  void StartRunLocked(std::string command);
  // Numbers the changes and writes them.
  void WriteLocked(std::vector<TJournalChange>& changes);
  std::optional<uint64_t> TakeAheadLocked(const TJournalChange& change);
  // The record that the change of seq was not made.
  std::string FailedLineLocked(uint64_t seq) const;
  void TrimLocked();
  TJournalContents ReadAllLocked(uint64_t leaveOut);
  void NameAccount(TJournalChange& change) const;
  void UnlockLocked();

  mutable std::mutex FLock;
  IJournalStore& FStore;
  std::string FProgram;
  std::string FAccount;
  std::wstring FUnnamedUser;
  bool FOpen = false;
  std::string FError;
  std::vector<std::string> FNotices;
  std::function<int64_t()> FClock;
  size_t FRunLimit = 200;
  std::chrono::milliseconds FLockWait{5000};
  bool FInRun = false;
  bool FStoreLocked = false;
  std::string FRunError;                       // why the run in progress was refused
  uint64_t FCurrentRun = 0;                    // the run written, 0 outside one
  std::optional<std::string> FPendingCommand;  // a run begun AtFirstChange, not written yet
  uint64_t FNextRun = 1;
  uint64_t FNextSeq = 1;
  size_t FRunsInFile = 0;
  std::set<std::wstring> FOriginalSubjects;
  // Written by RecordAhead and not yet recorded as made, with their subjects.
  std::vector<std::pair<std::wstring, TJournalChange>> FAhead;
};

// One run for as long as it lives (a command, Fix All, one probe's check box), ended however the
// work ends; nothing with a null journal. A run the journal refuses (another run holds it, the
// entry cannot be written) is not raised: Error() tells it, and every change of it fails.
class TJournalRunScope {
 public:
  TJournalRunScope(TChangeJournal* journal, std::string command,
                   TChangeJournal::TEntry entry = TChangeJournal::TEntry::AtStart);
  ~TJournalRunScope() {
    if (FJournal) FJournal->EndRun(std::uncaught_exceptions() > FExceptions);
  }
  TJournalRunScope(const TJournalRunScope&) = delete;
  TJournalRunScope& operator=(const TJournalRunScope&) = delete;
  const std::string& Error() const { return FError; }

 private:
  TChangeJournal* FJournal;
  int FExceptions = std::uncaught_exceptions();
  std::string FError;
};
