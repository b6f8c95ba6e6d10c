#include "ChangeJournal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>

#include "TextConvert.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

// FNV-1a: enough to tell a line cut short or altered by accident from a whole one.
uint32_t Checksum(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

std::string WideField(std::wstring_view text) { return Escape(ToUtf8(text)); }

std::string ValueField(const std::optional<TRegValue>& value) {
  if (!value) return "-";
  std::string out = std::to_string(value->Type) + ":";
  for (const uint8_t byte : value->Data) {
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

bool ParseNumber(std::string_view text, uint64_t& value) {
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

bool ParseSmall(std::string_view text, uint32_t& value) {
  uint64_t wide = 0;
  if (!ParseNumber(text, wide) || wide > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(wide);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ParseValue(std::string_view text, std::optional<TRegValue>& value) {
  if (text == "-") {
    value.reset();
    return true;
  }
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  TRegValue parsed;
  if (!ParseSmall(text.substr(0, colon), parsed.Type)) return false;
  const std::string_view hex = text.substr(colon + 1);
  if (hex.size() % 2 != 0) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    parsed.Data.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  value = std::move(parsed);
  return true;
}

bool ParseWide(std::string_view text, std::wstring& value) {
  std::string plain;
  if (!Unescape(text, plain)) return false;
  value = FromUtf8(plain);
  return true;
}

const char* RootField(TRegistryRoot root) {
  return root == TRegistryRoot::LocalMachine ? "HKLM" : "HKCU";
}

bool ParseRoot(std::string_view text, TRegistryRoot& root) {
  if (text == "HKLM") {
    root = TRegistryRoot::LocalMachine;
  } else if (text == "HKCU") {
    root = TRegistryRoot::CurrentUser;
  } else {
    return false;
  }
  return true;
}

const char* ViewField(uint32_t view) { return view == RegAccess::Wow64_32Key ? "32" : "64"; }

bool ParseView(std::string_view text, uint32_t& view) {
  if (text == "32") {
    view = RegAccess::Wow64_32Key;
  } else if (text == "64") {
    view = RegAccess::Wow64_64Key;
  } else {
    return false;
  }
  return true;
}

std::string Sealed(std::string line) {
  char sum[16];
  std::snprintf(sum, sizeof(sum), "\t%08x", static_cast<unsigned>(Checksum(line)));
  return line + sum;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// "runs.damaged-3.log" -> 3 for base "runs"; 0 when the name is not one of base's.
uint64_t DamagedNumber(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".damaged-";
  if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".log") != 0) {
    return 0;
  }
  uint64_t number = 0;
  return ParseNumber(std::string_view(name).substr(prefix.size(), name.size() - 4 - prefix.size()),
                     number)
             ? number
             : 0;
}

std::string BaseOf(const std::string& file) { return file.substr(0, file.size() - 4); }

// The lines of a file; false when the file is damaged (a line that does not parse, or a last line
// cut short before its end).
struct TParsedFile {
  std::vector<TJournalRun> Runs;
  std::vector<TJournalChange> Changes;
  std::vector<std::string> Problems;
};

TParsedFile ParseFile(const std::string& name, std::string_view text) {
  TParsedFile parsed;
  size_t start = 0;
  size_t number = 0;
  while (start < text.size()) {
    ++number;
    size_t end = text.find('\n', start);
    const bool whole = end != std::string_view::npos;
    if (!whole) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    std::optional<TJournalRun> run;
    std::optional<TJournalChange> change;
    if (!whole || !ParseJournalLine(line, run, change)) {
      parsed.Problems.push_back(name + ", line " + std::to_string(number) +
                                (whole ? ": not a journal record" : ": cut short"));
      continue;
    }
    if (run) parsed.Runs.push_back(std::move(*run));
    if (change) parsed.Changes.push_back(std::move(*change));
  }
  return parsed;
}

}  // namespace

std::string JournalTimeText(int64_t secondsSince1970) {
  using namespace std::chrono;
  const sys_seconds at{seconds(secondsSince1970)};
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss time{at - day};
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

std::string FormatJournalRun(const TJournalRun& run) {
  return Sealed("run\t" + std::to_string(run.Id) + "\t" + Escape(run.Time) + "\t" +
                Escape(run.Program) + "\t" + Escape(run.Account) + "\t" + Escape(run.Command));
}

std::string FormatJournalChange(const TJournalChange& change) {
  const std::string head = "\t" + std::to_string(change.Run) + "\t" + std::to_string(change.Seq);
  switch (change.Kind) {
    case TJournalKind::Value:
      return Sealed("value" + head + "\t" + RootField(change.Root) + "\t" + ViewField(change.View) +
                    "\t" + WideField(change.Path) + "\t" + WideField(change.Name) + "\t" +
                    ValueField(change.Before) + "\t" + ValueField(change.After));
    case TJournalKind::Key:
      return Sealed("key" + head + "\t" + RootField(change.Root) + "\t" + ViewField(change.View) +
                    "\t" + WideField(change.Path));
    case TJournalKind::Service:
      return Sealed("service" + head + "\t" + WideField(change.Name) + "\t" +
                    std::to_string(change.StateBefore) + "\t" + std::to_string(change.StateAfter));
    case TJournalKind::Task:
      return Sealed("task" + head + "\t" + WideField(change.Path) + "\t" + WideField(change.Name) +
                    "\t" + std::to_string(change.StateBefore) + "\t" +
                    std::to_string(change.StateAfter));
    case TJournalKind::Failed:
      return Sealed("failed" + head);
    case TJournalKind::Run:
      break;
  }
  return {};
}

bool ParseJournalLine(std::string_view line, std::optional<TJournalRun>& run,
                      std::optional<TJournalChange>& change) {
  run.reset();
  change.reset();
  const size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos || line.size() - lastTab - 1 != 8) return false;
  char sum[16];
  std::snprintf(sum, sizeof(sum), "%08x", static_cast<unsigned>(Checksum(line.substr(0, lastTab))));
  if (line.substr(lastTab + 1) != sum) return false;
  const std::vector<std::string_view> f = SplitFields(line.substr(0, lastTab));
  const std::string_view kind = f[0];
  if (kind == "run") {
    if (f.size() != 6) return false;
    TJournalRun parsed;
    if (!ParseNumber(f[1], parsed.Id) || !Unescape(f[2], parsed.Time) ||
        !Unescape(f[3], parsed.Program) || !Unescape(f[4], parsed.Account) ||
        !Unescape(f[5], parsed.Command)) {
      return false;
    }
    run = std::move(parsed);
    return true;
  }
  TJournalChange parsed;
  if (f.size() < 3 || !ParseNumber(f[1], parsed.Run) || !ParseNumber(f[2], parsed.Seq)) {
    return false;
  }
  bool good = false;
  if (kind == "value" && f.size() == 9) {
    parsed.Kind = TJournalKind::Value;
    good = ParseRoot(f[3], parsed.Root) && ParseView(f[4], parsed.View) &&
           ParseWide(f[5], parsed.Path) && ParseWide(f[6], parsed.Name) &&
           ParseValue(f[7], parsed.Before) && ParseValue(f[8], parsed.After);
  } else if (kind == "key" && f.size() == 6) {
    parsed.Kind = TJournalKind::Key;
    good = ParseRoot(f[3], parsed.Root) && ParseView(f[4], parsed.View) &&
           ParseWide(f[5], parsed.Path);
  } else if (kind == "service" && f.size() == 6) {
    parsed.Kind = TJournalKind::Service;
    good = ParseWide(f[3], parsed.Name) && ParseSmall(f[4], parsed.StateBefore) &&
           ParseSmall(f[5], parsed.StateAfter);
  } else if (kind == "task" && f.size() == 7) {
    parsed.Kind = TJournalKind::Task;
    good = ParseWide(f[3], parsed.Path) && ParseWide(f[4], parsed.Name) &&
           ParseSmall(f[5], parsed.StateBefore) && ParseSmall(f[6], parsed.StateAfter) &&
           parsed.StateBefore <= 1 && parsed.StateAfter <= 1;
  } else if (kind == "failed" && f.size() == 3) {
    parsed.Kind = TJournalKind::Failed;
    good = true;
  }
  if (!good) return false;
  change = std::move(parsed);
  return true;
}

std::wstring JournalSubject(const TJournalChange& change) {
  switch (change.Kind) {
    case TJournalKind::Value:
    case TJournalKind::Key: {
      std::wstring path = change.Path;
      if (change.View == RegAccess::Wow64_32Key) {
        if (auto redirected = Wow64RedirectedPath(change.Root, change.Path)) path = *redirected;
      }
      std::wstring subject = (change.Kind == TJournalKind::Value ? L"value|" : L"key|") +
                             RegRootName(change.Root) + L"\\" + UpperAscii(path);
      if (change.Kind == TJournalKind::Value) subject += L"|" + UpperAscii(change.Name);
      return subject;
    }
    case TJournalKind::Service:
      return L"service|" + UpperAscii(change.Name);
    case TJournalKind::Task:
      return L"task|" + UpperAscii(change.Path) + L"|" + UpperAscii(change.Name);
    case TJournalKind::Run:
    case TJournalKind::Failed:
      break;
  }
  return {};
}

TChangeJournal::TChangeJournal(IJournalStore& store, std::string program, std::string account)
    : FStore(store), FProgram(std::move(program)), FAccount(std::move(account)) {
  FClock = [] {
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
  };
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
  if (!text || ParseFile(name, *text).Problems.empty()) return;
  uint64_t number = 0;
  const std::string base = BaseOf(name);
  for (const auto& file : FStore.Files()) number = std::max(number, DamagedNumber(file, base));
  const std::string aside = base + ".damaged-" + std::to_string(number + 1) + ".log";
  FStore.Rename(name, aside);
  FNotices.push_back("the change journal " + FStore.Location() + "\\" + name +
                     " is damaged: it was kept as " + aside +
                     " and a fresh one started; undo still reads every record it can");
}

bool TChangeJournal::Open() {
  std::lock_guard lock(FLock);
  if (FOpen) return true;
  FError.clear();
  try {
    FStore.Prepare();
    KeepAsideIfDamaged(kRunsFile);
    KeepAsideIfDamaged(kOriginalsFile);
    const TJournalContents contents = ReadAllLocked();
    for (const auto& run : contents.Runs) FNextRun = std::max(FNextRun, run.Id + 1);
    for (const auto& change : contents.Changes) {
      FNextRun = std::max(FNextRun, change.Run + 1);
      FNextSeq = std::max(FNextSeq, change.Seq + 1);
    }
    for (const uint64_t seq : contents.FailedSeqs) FNextSeq = std::max(FNextSeq, seq + 1);
    for (const auto& original : contents.Originals) {
      FNextSeq = std::max(FNextSeq, original.Seq + 1);
      FOriginalSubjects.insert(JournalSubject(original));
    }
    const std::optional<std::string> runs = FStore.Read(kRunsFile);
    FRunsInFile = runs ? ParseFile(kRunsFile, *runs).Runs.size() : 0;
  } catch (const EJournalError& error) {
    FError = error.what();
    return false;
  }
  FOpen = true;
  return true;
}

void TChangeJournal::BeginRun(std::string command) {
  std::lock_guard lock(FLock);
  FPendingCommand = std::move(command);
  FCurrentRun = 0;
  FAhead.clear();
}

void TChangeJournal::EndRun() {
  std::lock_guard lock(FLock);
  if (FOpen && !FAhead.empty()) {
    std::string text;
    for (const auto& ahead : FAhead) text += FailedLineLocked(ahead.second.Seq);
    try {
      FStore.Append(kRunsFile, text);
    } catch (const EJournalError&) {
      // Left unmarked, as after a crash: undo finds those subjects as they were before.
    }
  }
  FAhead.clear();
  FPendingCommand.reset();
  FCurrentRun = 0;
}

void TChangeJournal::TrimLocked() {
  if (FRunLimit == 0 || FRunsInFile < FRunLimit) return;
  const std::optional<std::string> text = FStore.Read(kRunsFile);
  if (!text) return;
  const TParsedFile parsed = ParseFile(kRunsFile, *text);
  // Down to half the limit, so that the file is rewritten once every so many runs, not at each.
  const size_t keep = std::max<size_t>(1, FRunLimit / 2);
  const size_t drop = parsed.Runs.size() - std::min(parsed.Runs.size(), keep);
  if (drop == 0) return;
  std::set<uint64_t> dropped;
  for (size_t i = 0; i < drop; ++i) dropped.insert(parsed.Runs[i].Id);
  // A dropped run's entry goes, but the last change of each subject stays while no kept run
  // touches it: it is what Stillmark left there, which undo --to-original checks against.
  std::set<uint64_t> failed;
  std::map<std::wstring, size_t> last;
  for (size_t i = 0; i < parsed.Changes.size(); ++i) {
    const TJournalChange& change = parsed.Changes[i];
    if (change.Kind == TJournalKind::Failed) {
      failed.insert(change.Seq);
    } else if (failed.count(change.Seq) == 0) {
      last[JournalSubject(change)] = i;
    }
  }
  std::set<size_t> carried;
  for (const auto& entry : last) {
    if (dropped.count(parsed.Changes[entry.second].Run) != 0) carried.insert(entry.second);
  }
  std::string kept;
  for (size_t i = drop; i < parsed.Runs.size(); ++i) {
    kept += FormatJournalRun(parsed.Runs[i]) + "\n";
  }
  for (size_t i = 0; i < parsed.Changes.size(); ++i) {
    const TJournalChange& change = parsed.Changes[i];
    if (dropped.count(change.Run) == 0 || carried.count(i) != 0) {
      kept += FormatJournalChange(change) + "\n";
    }
  }
  FStore.Replace(kRunsFile, kept);
  FRunsInFile = parsed.Runs.size() - drop;
}

void TChangeJournal::CheckOpenLocked() const {
  if (!FOpen) {
    throw EJournalError("the change journal " + FStore.Location() + " is not open" +
                        (FError.empty() ? std::string() : ": " + FError) +
                        "; no change is made without it");
  }
}

void TChangeJournal::WriteLocked(std::vector<TJournalChange>& changes) {
  std::string text;
  if (FCurrentRun == 0) {
    TrimLocked();
    TJournalRun run{FNextRun++, JournalTimeText(FClock()), FProgram, FAccount,
                    FPendingCommand.value_or(std::string())};
    FPendingCommand.reset();
    FCurrentRun = run.Id;
    ++FRunsInFile;
    text = FormatJournalRun(run) + "\n";
  }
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
  CheckOpenLocked();
  if (const std::optional<uint64_t> seq = TakeAheadLocked(change)) return *seq;
  std::vector<TJournalChange> one{std::move(change)};
  WriteLocked(one);
  return one.front().Seq;
}

void TChangeJournal::RecordAhead(std::vector<TJournalChange> changes) {
  if (changes.empty()) return;
  std::lock_guard lock(FLock);
  CheckOpenLocked();
  WriteLocked(changes);
  for (TJournalChange& change : changes) {
    std::wstring subject = JournalSubject(change);
    FAhead.emplace_back(std::move(subject), std::move(change));
  }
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
  if (!FOpen) return;
  FStore.Append(kRunsFile, FailedLineLocked(seq));
}

TJournalContents TChangeJournal::ReadAll() {
  std::lock_guard lock(FLock);
  return ReadAllLocked();
}

TJournalContents TChangeJournal::ReadAllLocked() {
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
    TParsedFile parsed = ParseFile(name, *text);
    for (auto& problem : parsed.Problems) contents.Problems.push_back(std::move(problem));
    for (auto& change : parsed.Changes) {
      if (change.Kind == TJournalKind::Failed) continue;
      if (seen.insert(JournalSubject(change)).second) {
        contents.Originals.push_back(std::move(change));
      }
    }
  }
  for (const auto& name : ordered(kRunsFile)) {
    const std::optional<std::string> text = FStore.Read(name);
    if (!text) continue;
    TParsedFile parsed = ParseFile(name, *text);
    for (auto& problem : parsed.Problems) contents.Problems.push_back(std::move(problem));
    for (auto& run : parsed.Runs) contents.Runs.push_back(std::move(run));
    for (auto& change : parsed.Changes) {
      if (change.Kind == TJournalKind::Failed) {
        contents.FailedSeqs.push_back(change.Seq);
      } else {
        contents.Changes.push_back(std::move(change));
      }
    }
  }
  return contents;
}
