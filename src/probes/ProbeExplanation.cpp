#include "ProbeExplanation.h"

#include "platform/Translation.h"

using Translation::_;

namespace {

constexpr uint8_t O = emObsolete;
constexpr uint8_t E = emEditionRule;
constexpr uint8_t U = emUndocumented;
constexpr uint8_t C = emUnchecked;

// clang-format off
constexpr TProbeExplanationRow kRows[] = {
#include "probes/ProbeExplanationsTable.inc"
};
// clang-format on

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::wstring Translated(std::wstring_view text) { return text.empty() ? std::wstring() : _(text); }

}  // namespace

std::span<const TProbeExplanationRow> ProbeExplanationRows() { return kRows; }

std::optional<TProbeExplanation> ProbeExplanation(std::string_view id) {
  for (const auto& row : kRows) {
    if (!SameId(row.Id, id)) continue;
    return TProbeExplanation{Translated(row.Description), Translated(row.SideEffect),
                             Translated(row.Note), row.Marks, std::string(row.Source)};
  }
  return std::nullopt;
}

std::string ExplanationMarksText(uint8_t marks) {
  static constexpr std::pair<uint8_t, const char*> kNames[] = {
      {emObsolete, "obsolete"},
      {emEditionRule, "edition rule"},
      {emUndocumented, "undocumented"},
      {emUnchecked, "unchecked"},
  };
  std::string text;
  for (const auto& [mark, name] : kNames) {
    if (!(marks & mark)) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}
