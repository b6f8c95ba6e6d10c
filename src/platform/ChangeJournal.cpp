#include "ChangeJournal.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// A run or sequence number in a file name: "runs.damaged-3.log" -> 3 for base "runs"; 0 when the
// name is not one of base's.
uint64_t DamagedNumber(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".damaged-";
  if (name.size() <= prefix.size() + 4 || name.size() > prefix.size() + 4 + 9 ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".log") != 0) {
    return 0;
  }
  uint64_t number = 0;
  for (size_t i = prefix.size(); i < name.size() - 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + static_cast<uint64_t>(name[i] - '0');
  }
  return number;
}

std::string BaseOf(const std::string& file) { return file.substr(0, file.size() - 4); }

// Whether a run's readable records changed anything or name a run it undoes.
struct TRunRecords {
  bool Changes = false;
  bool Ended = false;
  std::optional<uint64_t> Undoes;
};

}  // namespace

TChangeJournal::TChangeJournal(IJournalStore& store, std::string program, std::string account)
    : FStore(store), FProgram(std::move(program)), FAccount(std::move(account)) {
  FClock = [] {
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
  };
}

TJournalRunScope::TJournalRunScope(TChangeJournal* journal, std::string command,
                                   TChangeJournal::TEntry entry)
    : FJournal(journal) {
  if (!FJournal) return;
  try {
    FJournal->BeginRun(std::move(command), entry);
  } catch (const EJournalError& error) {
    FError = error.what();
  }
}

bool TChangeJournal::IsOpen() const {
  std::lock_guard lock(FLock);
  return FOpen;
}

std::vector<std::string> TChangeJournal::TakeNotices() {
  std::lock_guard lock(FLock);
  return std::exchange(FNotices, {});
}

void TChangeJournal::KeepAsideIfDamaged(const std::string& name) {
  const std::optional<std::string> text = FStore.Read(name);
  if (!text || ParseJournalFile(name, *text).Problems.empty()) return;
  uint64_t number = 0;
  const std::string base = BaseOf(name);
  for (const auto& file : FStore.Files()) number = std::max(number, DamagedNumber(file, base));
  const std::string aside = base + ".damaged-" + std::to_string(number + 1) + ".log";
  FStore.Rename(name, aside);
  FNotices.push_back("the change journal " + FStore.Location() + "\\" + name +
                     " is damaged: it was kept as " + aside +
                     " and a fresh one started; undo still reads every record it can");
}

void TChangeJournal::LoadLocked() {
  KeepAsideIfDamaged(kRunsFile);
  KeepAsideIfDamaged(kOriginalsFile);
  FNextRun = 1;
  FNextSeq = 1;
  FOriginalSubjects.clear();
  FRunsInFile = 0;
  for (const auto& name : FStore.Files()) {
    const bool runs = name == kRunsFile || DamagedNumber(name, BaseOf(kRunsFile)) != 0;
    const bool originals =
        name == kOriginalsFile || DamagedNumber(name, BaseOf(kOriginalsFile)) != 0;
    if (!runs && !originals) continue;
    const std::optional<std::string> text = FStore.Read(name);
    if (!text) continue;
    for (const auto& entry : ParseJournalFile(name, *text).Lines) {
      const TJournalLine& line = entry.Line;
      if (const auto run = line.RunOf()) FNextRun = std::max(FNextRun, *run + 1);
      if (line.Change) FNextSeq = std::max(FNextSeq, line.Change->Seq + 1);
      if (line.Run && name == kRunsFile) ++FRunsInFile;
      if (originals && line.Change && line.Change->Kind != TJournalKind::Failed) {
        TJournalChange change = *line.Change;
        NameAccount(change);
        FOriginalSubjects.insert(JournalSubject(change));
      }
    }
  }
}

bool TChangeJournal::Open() {
  std::lock_guard lock(FLock);
  if (FOpen) return true;
  FError.clear();
  try {
    FStore.Prepare();
    // A damaged file is told at once when no run holds the journal; else the next run keeps it
    // aside.
    bool locked = false;
    try {
      FStore.Lock(std::chrono::milliseconds(0));
      locked = true;
    } catch (const EJournalBusy&) {
    }
    if (locked) {
      try {
        LoadLocked();
      } catch (...) {
        FStore.Unlock();
        throw;
      }
      FStore.Unlock();
    }
  } catch (const EJournalError& error) {
    FError = error.what();
    return false;
  }
  FOpen = true;
  return true;
}

void TChangeJournal::BeginRun(std::string command, TEntry entry) {
  std::lock_guard lock(FLock);
  if (FInRun) {
    throw std::logic_error("a change journal run began while run " + std::to_string(FCurrentRun) +
                           " was still open");
  }
  FInRun = true;
  FRunError.clear();
  FCurrentRun = 0;
  FAhead.clear();
  FPendingCommand.reset();
  if (!FOpen) return;
  if (entry == TEntry::AtFirstChange) {
    FPendingCommand = std::move(command);
    return;
  }
  StartRunLocked(std::move(command));
}

void TChangeJournal::StartPendingRunLocked() {
  CheckRunLocked();
  if (!FPendingCommand) return;
  std::string command = std::move(*FPendingCommand);
  FPendingCommand.reset();
  // Refused, it stays refused for the rest of the run, as a run refused at its start is.
  StartRunLocked(std::move(command));
}

void TChangeJournal::StartRunLocked(std::string command) {
  try {
    try {
      FStore.Lock(FLockWait);
    } catch (const EJournalBusy&) {
      throw EJournalBusy("another Stillmark run is in progress (it holds the change journal " +
                         FStore.Location() + "); nothing was changed: try again once it ends");
    }
    FStoreLocked = true;
    LoadLocked();
    TrimLocked();
    // The entry goes to the disk before any change of the run: a run cut short before its first
    // change still stands between the runs before it and the next undo.
    const TJournalRun run{FNextRun, JournalTimeText(FClock()), FProgram, FAccount,
                          std::move(command)};
    const std::optional<std::string> runs = FStore.Read(kRunsFile);
    std::string text;
    if (!runs || runs->find(FormatJournalVersion()) == std::string::npos) {
      text = FormatJournalVersion() + "\n";
    }
    FStore.Append(kRunsFile, text + FormatJournalRun(run) + "\n");
    FCurrentRun = run.Id;
    ++FNextRun;
    ++FRunsInFile;
  } catch (const EJournalError& error) {
    FRunError = error.what();
    UnlockLocked();
    throw;
  }
}

void TChangeJournal::UnlockLocked() {
  if (FStoreLocked) FStore.Unlock();
  FStoreLocked = false;
}

void TChangeJournal::EndRun(bool cutShort) {
  std::lock_guard lock(FLock);
  if (FCurrentRun != 0) {
    std::string text;
    for (const auto& ahead : FAhead) text += FailedLineLocked(ahead.second.Seq);
    // A run cut short is finished, not undone, by the next undo when it was one.
    if (!cutShort) text += FormatJournalEnd(FCurrentRun) + "\n";
    try {
      FStore.Append(kRunsFile, text);
    } catch (const EJournalError&) {
      // Left unwritten, as after a crash: undo finds the subjects written ahead as they were
      // before, and the next undo takes the run as one cut short.
    }
  }
  UnlockLocked();
  FInRun = false;
  FRunError.clear();
  FAhead.clear();
  FPendingCommand.reset();
  FCurrentRun = 0;
}

void TChangeJournal::TrimLocked() {
  if (FRunLimit == 0 || FRunsInFile < FRunLimit) return;
  try {
    const std::optional<std::string> text = FStore.Read(kRunsFile);
    if (!text) return;
    const TJournalFile file = ParseJournalFile(kRunsFile, *text);
    std::map<uint64_t, TRunRecords> records;
    std::vector<uint64_t> order;
    std::set<uint64_t> failed;
    for (const auto& entry : file.Lines) {
      const TJournalLine& line = entry.Line;
      if (line.Run) {
        order.push_back(line.Run->Id);
        // Version 1 wrote no end records, and an entry only with a change.
        if (entry.Version == 1) records[line.Run->Id].Ended = true;
      }
      if (line.End) records[*line.End].Ended = true;
      if (line.Undoes) records[line.Undoes->Run].Undoes = line.Undoes->Target;
      if (line.Change && line.Change->Kind == TJournalKind::Failed) {
        failed.insert(line.Change->Seq);
      } else if (line.Change) {
        records[line.Change->Run].Changes = true;
      }
    }
    // Runs that ended having changed nothing go first, then the oldest, down to half the limit
    // (so that the file is rewritten once every so many runs, not at each).
    std::set<uint64_t> dropped;
    std::vector<uint64_t> kept;
    for (const uint64_t id : order) {
      const TRunRecords& run = records[id];
      if (run.Ended && !run.Changes && !run.Undoes) {
        dropped.insert(id);
      } else {
        kept.push_back(id);
      }
    }
    const size_t keep = std::max<size_t>(1, FRunLimit / 2);
    for (size_t i = 0; i + keep < kept.size(); ++i) dropped.insert(kept[i]);
    if (dropped.empty()) return;
    // A dropped run's entry goes, but two changes of each subject stay: its first record, whose
    // state before is the subject's original should originals.log be lost, and the last change
    // made, what Stillmark left there, which undo --to-original checks against.
    std::map<std::wstring, uint64_t> first;  // subject -> seq
    std::map<std::wstring, uint64_t> last;
    for (const auto& entry : file.Lines) {
      const auto& change = entry.Line.Change;
      if (!change || change->Kind == TJournalKind::Failed) continue;
      const std::wstring subject = JournalSubject(*change);
      first.emplace(subject, change->Seq);
      if (failed.count(change->Seq) == 0) last[subject] = change->Seq;
    }
    std::set<uint64_t> carried;
    for (const auto& entry : first) carried.insert(entry.second);
    for (const auto& entry : last) carried.insert(entry.second);
    // A "not made" mark stays exactly when its change does.
    std::set<uint64_t> keptSeqs;
    std::string out = FormatJournalVersion() + "\n";
    size_t entries = 0;
    for (const auto& entry : file.Lines) {
      const TJournalLine& line = entry.Line;
      if (line.Version) continue;
      const uint64_t run = *line.RunOf();
      bool keepLine = dropped.count(run) == 0;
      if (line.Change && line.Change->Kind == TJournalKind::Failed) {
        keepLine = keptSeqs.count(line.Change->Seq) != 0;
      } else if (line.Change) {
        keepLine = keepLine || carried.count(line.Change->Seq) != 0;
        if (keepLine) keptSeqs.insert(line.Change->Seq);
      }
      if (!keepLine) continue;
      if (line.Run) {
        out += FormatJournalRun(*line.Run) + "\n";
        ++entries;
        if (entry.Version == 1) out += FormatJournalEnd(run) + "\n";
      } else if (line.Change) {
        out += FormatJournalChange(*line.Change) + "\n";
      } else if (line.Undoes) {
        out += FormatJournalUndoes(*line.Undoes) + "\n";
      } else if (line.End) {
        out += FormatJournalEnd(run) + "\n";
      }
    }
    FStore.Replace(kRunsFile, out);
    FRunsInFile = entries;
  } catch (const EJournalError&) {
    // The history stays longer: trimming is tried again at the next run.
  }
}

void TChangeJournal::CheckRunLocked() const {
  if (!FOpen) {
    throw EJournalError("the change journal " + FStore.Location() + " is not open" +
                        (FError.empty() ? std::string() : ": " + FError) +
                        "; no change is made without it");
  }
  if (!FInRun) throw std::logic_error("a change was journalled outside a run");
  if (!FRunError.empty()) throw EJournalError(FRunError);
}

void TChangeJournal::WriteLocked(std::vector<TJournalChange>& changes) {
  std::string text;
  std::string originals;
  std::set<std::wstring> firstSeen;
  for (TJournalChange& change : changes) {
    change.Run = FCurrentRun;
    change.Seq = FNextSeq++;
    const std::string line = FormatJournalChange(change) + "\n";
    const std::wstring subject = JournalSubject(change);
    if (FOriginalSubjects.count(subject) == 0 && firstSeen.insert(subject).second) {
      originals += line;
    }
    text += line;
  }
  if (!originals.empty()) {
    FStore.Append(kOriginalsFile, originals);
    FOriginalSubjects.merge(firstSeen);
  }
  FStore.Append(kRunsFile, text);
}

std::optional<uint64_t> TChangeJournal::TakeAheadLocked(const TJournalChange& change) {
  if (FAhead.empty()) return std::nullopt;
  const std::wstring subject = JournalSubject(change);
  for (auto it = FAhead.begin(); it != FAhead.end(); ++it) {
    const TJournalChange& ahead = it->second;
    if (it->first == subject && ahead.Kind == change.Kind && ahead.Before == change.Before &&
        ahead.After == change.After && ahead.StateBefore == change.StateBefore &&
        ahead.StateAfter == change.StateAfter) {
      const uint64_t seq = ahead.Seq;
      FAhead.erase(it);
      return seq;
    }
  }
  return std::nullopt;
}

uint64_t TChangeJournal::Record(TJournalChange change) {
  std::lock_guard lock(FLock);
  StartPendingRunLocked();
  if (const std::optional<uint64_t> seq = TakeAheadLocked(change)) return *seq;
  std::vector<TJournalChange> one{std::move(change)};
  WriteLocked(one);
  return one.front().Seq;
}

void TChangeJournal::RecordAhead(std::vector<TJournalChange> changes) {
  if (changes.empty()) return;
  std::lock_guard lock(FLock);
  StartPendingRunLocked();
  WriteLocked(changes);
  for (TJournalChange& change : changes) {
    std::wstring subject = JournalSubject(change);
    FAhead.emplace_back(std::move(subject), std::move(change));
  }
}

void TChangeJournal::RecordUndoes(uint64_t target) {
  std::lock_guard lock(FLock);
  StartPendingRunLocked();
  FStore.Append(kRunsFile, FormatJournalUndoes({FCurrentRun, target}) + "\n");
}

std::string TChangeJournal::FailedLineLocked(uint64_t seq) const {
  TJournalChange failed;
  failed.Kind = TJournalKind::Failed;
  failed.Run = FCurrentRun;
  failed.Seq = seq;
  return FormatJournalChange(failed) + "\n";
}

void TChangeJournal::RecordFailed(uint64_t seq) {
  std::lock_guard lock(FLock);
  if (!FOpen || FCurrentRun == 0) return;
  try {
    FStore.Append(kRunsFile, FailedLineLocked(seq));
  } catch (const EJournalError&) {
    // Left unmarked, as after a crash: undo finds the subject as it was before.
  }
}

void TChangeJournal::SetUnnamedUser(std::wstring sid) {
  std::lock_guard lock(FLock);
  FUnnamedUser = std::move(sid);
}

void TChangeJournal::NameAccount(TJournalChange& change) const {
  if (change.Root == TRegistryRoot::CurrentUser && change.User.empty()) change.User = FUnnamedUser;
}

TJournalContents TChangeJournal::ReadAll() {
  std::lock_guard lock(FLock);
  return ReadAllLocked(FCurrentRun);
}

TJournalContents TChangeJournal::ReadAllLocked(uint64_t leaveOut) {
  TJournalContents contents;
  // Oldest first: the files kept aside, by number, then the current one.
  const auto ordered = [&](const std::string& file) {
    const std::string base = BaseOf(file);
    std::vector<std::pair<uint64_t, std::string>> names;
    for (const auto& name : FStore.Files()) {
      if (const uint64_t number = DamagedNumber(name, base)) names.emplace_back(number, name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> result;
    for (auto& entry : names) result.push_back(std::move(entry.second));
    result.push_back(file);
    return result;
  };
  std::set<std::wstring> seen;
  for (const auto& name : ordered(kOriginalsFile)) {
    const std::optional<std::string> text = FStore.Read(name);
    if (!text) continue;
    TJournalFile file = ParseJournalFile(name, *text);
    for (auto& problem : file.Problems) contents.Problems.push_back(std::move(problem));
    for (auto& entry : file.Lines) {
      auto& change = entry.Line.Change;
      if (!change || change->Kind == TJournalKind::Failed) continue;
      NameAccount(*change);
      if (seen.insert(JournalSubject(*change)).second) {
        contents.Originals.push_back(std::move(*change));
      }
    }
  }
  std::vector<TJournalRun> runs;
  std::map<uint64_t, TRunRecords> records;
  std::vector<std::pair<uint64_t, uint64_t>> version1Changes;  // run, seq
  for (const auto& name : ordered(kRunsFile)) {
    const std::optional<std::string> text = FStore.Read(name);
    if (!text) continue;
    TJournalFile file = ParseJournalFile(name, *text);
    for (auto& problem : file.Problems) contents.Problems.push_back(std::move(problem));
    for (auto& entry : file.Lines) {
      TJournalLine& line = entry.Line;
      const std::optional<uint64_t> run = line.RunOf();
      if (!run || *run == leaveOut) continue;
      if (line.Run) {
        runs.push_back(std::move(*line.Run));
        if (entry.Version == 1) records[*run].Ended = true;
      } else if (line.End) {
        records[*run].Ended = true;
      } else if (line.Undoes) {
        records[*run].Undoes = line.Undoes->Target;
      } else if (line.Change->Kind == TJournalKind::Failed) {
        contents.FailedSeqs.push_back(line.Change->Seq);
      } else {
        records[*run].Changes = true;
        if (entry.Version == 1) version1Changes.emplace_back(*run, line.Change->Seq);
        NameAccount(*line.Change);
        contents.Changes.push_back(std::move(*line.Change));
      }
    }
  }
  uint64_t lastEntry = 0;
  uint64_t firstEntry = UINT64_MAX;
  for (const auto& run : runs) {
    lastEntry = std::max(lastEntry, run.Id);
    firstEntry = std::min(firstEntry, run.Id);
  }
  for (const auto& [run, seq] : version1Changes) {
    if (run < firstEntry) contents.Version1Carried.insert(seq);
  }
  for (TJournalRun& run : runs) {
    const TRunRecords& found = records[run.Id];
    run.Ended = found.Ended;
    run.Undoes = found.Undoes;
    if (run.Ended && !found.Changes && !found.Undoes) continue;
    contents.Runs.push_back(std::move(run));
  }
  // Changes of runs after the last entry that was read: their entry was damaged.
  for (const auto& [id, found] : records) {
    if (id <= lastEntry || (!found.Changes && !found.Undoes)) continue;
    TJournalRun run;
    run.Id = id;
    run.Ended = found.Ended;
    run.Undoes = found.Undoes;
    run.EntryRead = false;
    contents.Runs.push_back(std::move(run));
  }
  std::stable_sort(contents.Runs.begin(), contents.Runs.end(),
                   [](const TJournalRun& a, const TJournalRun& b) { return a.Id < b.Id; });
  return contents;
}
