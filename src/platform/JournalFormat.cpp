#include "JournalFormat.h"

#include <chrono>
#include <cstdio>

#include "TextConvert.h"
#include "UserHive.h"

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

// A run or sequence number: decimal, at most kJournalNumberLimit (a tampered 19-digit number would
// make every later run's number overflow).
bool ParseNumber(std::string_view text, uint64_t& value) {
  if (text.empty() || text.size() > 16) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value <= kJournalNumberLimit;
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

constexpr std::string_view kUserRoot = "HKU:";

std::string RootField(const TJournalChange& change) {
  if (change.Root == TRegistryRoot::LocalMachine) return "HKLM";
  return change.User.empty() ? "HKCU" : std::string(kUserRoot) + ToUtf8(change.User);
}

// A tampered SID is refused with its line: undo must never write a hive a record merely names.
bool ParseRoot(std::string_view text, TJournalChange& change) {
  if (text == "HKLM") {
    change.Root = TRegistryRoot::LocalMachine;
  } else if (text == "HKCU") {
    change.Root = TRegistryRoot::CurrentUser;
  } else if (text.substr(0, kUserRoot.size()) == kUserRoot) {
    change.Root = TRegistryRoot::CurrentUser;
    change.User = FromUtf8(text.substr(kUserRoot.size()));
    return IsSidText(change.User);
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
      return Sealed("value" + head + "\t" + RootField(change) + "\t" + ViewField(change.View) +
                    "\t" + WideField(change.Path) + "\t" + WideField(change.Name) + "\t" +
                    ValueField(change.Before) + "\t" + ValueField(change.After));
    case TJournalKind::Key:
      return Sealed("key" + head + "\t" + RootField(change) + "\t" + ViewField(change.View) + "\t" +
                    WideField(change.Path));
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

std::string FormatJournalVersion() {
  return Sealed("journal\t" + std::to_string(kJournalFormatVersion));
}

std::string FormatJournalUndoes(const TJournalUndoes& undoes) {
  return Sealed("undoes\t" + std::to_string(undoes.Run) + "\t" + std::to_string(undoes.Target));
}

std::string FormatJournalEnd(uint64_t run) { return Sealed("end\t" + std::to_string(run)); }

std::optional<uint64_t> TJournalLine::RunOf() const {
  if (Run) return Run->Id;
  if (Change) return Change->Run;
  if (Undoes) return Undoes->Run;
  return End;
}

bool ParseJournalLine(std::string_view line, TJournalLine& parsed) {
  parsed = {};
  const size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos || line.size() - lastTab - 1 != 8) return false;
  char sum[16];
  std::snprintf(sum, sizeof(sum), "%08x", static_cast<unsigned>(Checksum(line.substr(0, lastTab))));
  if (line.substr(lastTab + 1) != sum) return false;
  const std::vector<std::string_view> f = SplitFields(line.substr(0, lastTab));
  const std::string_view kind = f[0];
  if (kind == "journal") {
    uint32_t version = 0;
    if (f.size() != 2 || !ParseSmall(f[1], version) || version < 2) return false;
    parsed.Version = version;
    return true;
  }
  if (kind == "run") {
    TJournalRun run;
    if (f.size() != 6 || !ParseNumber(f[1], run.Id) || !Unescape(f[2], run.Time) ||
        !Unescape(f[3], run.Program) || !Unescape(f[4], run.Account) ||
        !Unescape(f[5], run.Command)) {
      return false;
    }
    parsed.Run = std::move(run);
    return true;
  }
  if (kind == "undoes") {
    TJournalUndoes undoes;
    if (f.size() != 3 || !ParseNumber(f[1], undoes.Run) || !ParseNumber(f[2], undoes.Target)) {
      return false;
    }
    parsed.Undoes = undoes;
    return true;
  }
  if (kind == "end") {
    uint64_t run = 0;
    if (f.size() != 2 || !ParseNumber(f[1], run)) return false;
    parsed.End = run;
    return true;
  }
  TJournalChange change;
  if (f.size() < 3 || !ParseNumber(f[1], change.Run) || !ParseNumber(f[2], change.Seq)) {
    return false;
  }
  bool good = false;
  if (kind == "value" && f.size() == 9) {
    change.Kind = TJournalKind::Value;
    good = ParseRoot(f[3], change) && ParseView(f[4], change.View) &&
           ParseWide(f[5], change.Path) && ParseWide(f[6], change.Name) &&
           ParseValue(f[7], change.Before) && ParseValue(f[8], change.After);
  } else if (kind == "key" && f.size() == 6) {
    change.Kind = TJournalKind::Key;
    good = ParseRoot(f[3], change) && ParseView(f[4], change.View) && ParseWide(f[5], change.Path);
  } else if (kind == "service" && f.size() == 6) {
    change.Kind = TJournalKind::Service;
    good = ParseWide(f[3], change.Name) && ParseSmall(f[4], change.StateBefore) &&
           ParseSmall(f[5], change.StateAfter);
  } else if (kind == "task" && f.size() == 7) {
    change.Kind = TJournalKind::Task;
    good = ParseWide(f[3], change.Path) && ParseWide(f[4], change.Name) &&
           ParseSmall(f[5], change.StateBefore) && ParseSmall(f[6], change.StateAfter) &&
           change.StateBefore <= 1 && change.StateAfter <= 1;
  } else if (kind == "failed" && f.size() == 3) {
    change.Kind = TJournalKind::Failed;
    good = true;
  }
  if (!good) return false;
  parsed.Change = std::move(change);
  return true;
}

TJournalFile ParseJournalFile(const std::string& name, std::string_view text) {
  TJournalFile file;
  // Each problem, with the index of the readable line after it.
  std::vector<size_t> nextLine;
  uint32_t version = 1;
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
    TJournalLine parsed;
    if (!whole || !ParseJournalLine(line, parsed)) {
      file.Problems.push_back({name + ", line " + std::to_string(number) +
                                   (whole ? ": not a journal record" : ": cut short"),
                               {}});
      nextLine.push_back(file.Lines.size());
      continue;
    }
    if (parsed.Version) version = *parsed.Version;
    file.Lines.push_back({std::move(parsed), version});
  }
  // A line that cannot be read may have belonged to the run of the record before it or after it.
  for (size_t i = 0; i < file.Problems.size(); ++i) {
    std::vector<uint64_t>& near = file.Problems[i].NearRuns;
    for (size_t at = nextLine[i]; at-- > 0;) {
      if (const auto run = file.Lines[at].Line.RunOf()) {
        near.push_back(*run);
        break;
      }
    }
    for (size_t at = nextLine[i]; at < file.Lines.size(); ++at) {
      if (const auto run = file.Lines[at].Line.RunOf()) {
        if (near.empty() || near.front() != *run) near.push_back(*run);
        break;
      }
    }
  }
  return file;
}

std::wstring JournalSubject(const TJournalChange& change) {
  switch (change.Kind) {
    case TJournalKind::Value:
    case TJournalKind::Key: {
      std::wstring path = change.Path;
      if (change.View == RegAccess::Wow64_32Key) {
        if (auto redirected = Wow64RedirectedPath(change.Root, change.Path)) path = *redirected;
      }
      const std::wstring root =
          change.User.empty() ? RegRootName(change.Root) : L"HKU\\" + UpperAscii(change.User);
      std::wstring subject = (change.Kind == TJournalKind::Value ? L"value|" : L"key|") + root +
                             L"\\" + UpperAscii(path);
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
