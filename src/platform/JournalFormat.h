// The change journal's record format: records to lines and lines back to records, with no state.
//
// A journal file is UTF-8 text, one record a line, each line ended by "\n". The fields of a line
// are separated by tabs; the last is the FNV-1a checksum of the line before it (8 hex digits), so
// that a line cut short or altered by accident is refused. Text fields escape the backslash, tab,
// LF and CR as \\ \t \n \r. Numbers (run, seq, target) are decimal, from 0 to kJournalNumberLimit.
//
//   kind     fields after the kind                      meaning
//   journal  version                                    the format of the lines after it (3 today)
//   run      run time program account command           a run begins; written before any change of
//                                                       it
//   undoes   run target                                 the run undoes run target (0: the
//                                                       originals)
//   value    run seq root view path name before after   a value changes; before/after "-" (absent)
//                                                       or TYPE:HEX (the data's bytes)
//   key      run seq root view path                     a key is created (it did not exist before)
//   service  run seq name before after                  a service's start type changes
//   task     run seq folder name before after           a task is enabled (1) or disabled (0)
//   failed   run seq                                    the change seq was not made
//   end      run                                        the run ended; a run without it was cut
//                                                       short
//
// root: HKLM; HKU:SID, a per-user value or key in the hive of the account SID (from version 3);
// or HKCU, a per-user one whose account was not written (version 2 and before, or an account
// that could not be asked), which reads as the account of the process that reads it.
// view: 32 or 64; time: UTC, "2026-12-16T18:44:38Z". Lines before any journal line are of
// version 1 (written before there was one): version 1 wrote no undoes and no end records, and a
// run entry only with its first change, so its runs count as ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Registry.h"

inline constexpr uint32_t kJournalFormatVersion = 3;
// The largest number a record may hold: beyond it a line is refused as tampered, and every number
// up to it is exact in a JSON report.
inline constexpr uint64_t kJournalNumberLimit = (uint64_t{1} << 53) - 1;

enum class TJournalKind : uint8_t { Run, Value, Key, Service, Task, Failed };

struct TJournalRun {
  uint64_t Id = 0;
  std::string Time;  // UTC, "2026-12-16T18:44:38Z"
  std::string Program;
  std::string Account;
  std::string Command;
  // What the reader learnt of the run from the other records: the run it undoes (0: the
  // originals), whether it ended, and whether its entry itself could be read.
  std::optional<uint64_t> Undoes = std::nullopt;
  bool Ended = true;
  bool EntryRead = true;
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
  // Root CurrentUser: the SID of the account whose hive it is; empty when not known (the account
  // of the process that reads the record).
  std::wstring User;
  std::wstring Name;  // value, service or task name
  // Value: empty when absent. A key record means the key did not exist before.
  std::optional<TRegValue> Before;
  std::optional<TRegValue> After;
  // Service: start type; task: 1 enabled, 0 disabled.
  uint32_t StateBefore = 0;
  uint32_t StateAfter = 0;
};

struct TJournalUndoes {
  uint64_t Run = 0;
  uint64_t Target = 0;  // 0: the originals
};

// One line read back: exactly one of its members is set.
struct TJournalLine {
  std::optional<uint32_t> Version;
  std::optional<TJournalRun> Run;
  std::optional<TJournalChange> Change;  // a change, or a "not made" mark (Kind Failed)
  std::optional<TJournalUndoes> Undoes;
  std::optional<uint64_t> End;
  // The run the line belongs to; none for a journal line.
  std::optional<uint64_t> RunOf() const;
};

// One line of a journal file, without its line end.
std::string FormatJournalVersion();
std::string FormatJournalRun(const TJournalRun& run);
std::string FormatJournalChange(const TJournalChange& change);
std::string FormatJournalUndoes(const TJournalUndoes& undoes);
std::string FormatJournalEnd(uint64_t run);
// False when the line is not a whole, well-formed record (cut short, altered, out of range).
bool ParseJournalLine(std::string_view line, TJournalLine& parsed);

// A line that could not be read, named ("runs.log, line 7: cut short"), with the runs whose
// records stand next to it in the file: it may have been one of theirs.
struct TJournalProblem {
  std::string Where;
  std::vector<uint64_t> NearRuns;
};

// A whole file read back: its readable lines in order, each with the format it was written in.
struct TJournalFile {
  struct TEntry {
    TJournalLine Line;
    uint32_t Version = 1;
  };
  std::vector<TEntry> Lines;
  std::vector<TJournalProblem> Problems;
};
TJournalFile ParseJournalFile(const std::string& name, std::string_view text);

// The identity of what a change touches: the same value seen through both views of a key they
// share is one subject.
std::wstring JournalSubject(const TJournalChange& change);

// "2026-12-16T18:44:38Z".
std::string JournalTimeText(int64_t secondsSince1970);
