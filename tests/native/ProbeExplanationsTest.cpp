// The explanations table against its data file, the catalogue and the README. With
// STILLMARK_WRITE_DOCS=1 in the environment, the table's code and the README's probe table are
// written from the data file instead of checked (scripts/probe-docs does this).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cli/CliCatalogue.h"
#include "cli/CliExplain.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/ProbeExplanation.h"

namespace {

const std::string kSourceDir = STILLMARK_SOURCE_DIR;
const std::string kDataFile = kSourceDir + "/src/probes/ProbeExplanations.tsv";
const std::string kCodeFile = kSourceDir + "/src/probes/ProbeExplanationsTable.inc";
const std::string kReadme = kSourceDir + "/README.md";
const std::string kTableStart =
    "<!-- probe table: made by scripts/probe-docs from src/probes/ProbeExplanations.tsv and the "
    "catalogue -->\n";
const std::string kTableEnd = "<!-- end of probe table -->\n";

struct TDataRow {
  std::string Id, Description, SideEffect, Note, Source;
  uint8_t Marks = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  ASSERT_TRUE(file.good()) << path;
}

bool Writing() {
  const char* value = std::getenv("STILLMARK_WRITE_DOCS");
  return value != nullptr && std::string(value) == "1";
}

const std::map<std::string, uint8_t>& MarkWords() {
  static const std::map<std::string, uint8_t> words = {{"obsolete", emObsolete},
                                                       {"edition", emEditionRule},
                                                       {"undocumented", emUndocumented},
                                                       {"unchecked", emUnchecked}};
  return words;
}

// One row a line, six columns separated by tabs; lines starting with # are comments.
std::vector<TDataRow> ReadDataFile() {
  std::vector<TDataRow> rows;
  std::istringstream lines(ReadFile(kDataFile));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    EXPECT_EQ(fields.size(), 6u) << line;
    fields.resize(6);
    TDataRow row{fields[0], fields[1], fields[2], fields[3], fields[5]};
    std::istringstream marks(fields[4]);
    for (std::string word; std::getline(marks, word, ',');) {
      const auto found = MarkWords().find(word);
      EXPECT_NE(found, MarkWords().end()) << "unknown mark '" << word << "' in " << row.Id;
      if (found != MarkWords().end()) row.Marks |= found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string Literal(const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') literal += '\\';
    literal += c;
  }
  return literal + "\"";
}

std::string MarksExpression(uint8_t marks) {
  static constexpr std::pair<uint8_t, const char*> kLetters[] = {
      {emObsolete, "O"}, {emEditionRule, "E"}, {emUndocumented, "U"}, {emUnchecked, "C"}};
  std::string expression;
  for (const auto& [mark, letter] : kLetters) {
    if (!(marks & mark)) continue;
    if (!expression.empty()) expression += " | ";
    expression += letter;
  }
  return expression.empty() ? "0" : expression;
}

std::string CodeText(const std::vector<TDataRow>& rows) {
  std::string code =
      "// Made by scripts/probe-docs from ProbeExplanations.tsv: edit the table, not this file.\n";
  for (const auto& row : rows) {
    code += "    {" + Literal(row.Id) + ", L" + Literal(row.Description) + ", L" +
            Literal(row.SideEffect) + ", L" + Literal(row.Note) + ", " +
            MarksExpression(row.Marks) + ", " + Literal(row.Source) + "},\n";
  }
  return code;
}

std::string ReadmeWith(const std::string& readme, const std::string& table) {
  const size_t start = readme.find(kTableStart);
  const size_t end = readme.find(kTableEnd);
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return readme.substr(0, start + kTableStart.size()) + table + readme.substr(end);
}

class ProbeExplanations : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TCliCatalogue FCatalogue{FMachine, false};
  std::vector<TDataRow> FRows = ReadDataFile();
};

TEST_F(ProbeExplanations, TheCodeHoldsTheDataFile) {
  ASSERT_FALSE(FRows.empty()) << kDataFile;
  if (Writing()) {
    WriteFile(kCodeFile, CodeText(FRows));
    GTEST_SKIP() << "written " << kCodeFile << ": build again and rerun to check";
  }
  const auto compiled = ProbeExplanationRows();
  ASSERT_EQ(compiled.size(), FRows.size()) << "run scripts/probe-docs";
  for (size_t i = 0; i < FRows.size(); ++i) {
    SCOPED_TRACE(FRows[i].Id);
    EXPECT_EQ(compiled[i].Id, FRows[i].Id);
    EXPECT_EQ(ToUtf8(compiled[i].Description), FRows[i].Description);
    EXPECT_EQ(ToUtf8(compiled[i].SideEffect), FRows[i].SideEffect);
    EXPECT_EQ(ToUtf8(compiled[i].Note), FRows[i].Note);
    EXPECT_EQ(compiled[i].Marks, FRows[i].Marks);
    EXPECT_EQ(compiled[i].Source, FRows[i].Source);
  }
}

TEST_F(ProbeExplanations, EveryProbeHasOneRowAndEveryRowNamesAProbe) {
  std::vector<std::string> ids;
  for (const auto& probe : FCatalogue.Probes()) ids.push_back(probe.Id);
  std::vector<std::string> rowIds;
  std::set<std::string> seen;
  for (const auto& row : FRows) {
    SCOPED_TRACE(row.Id);
    rowIds.push_back(row.Id);
    EXPECT_TRUE(seen.insert(row.Id).second) << "a second row for the same probe";
    EXPECT_NE(FCatalogue.Find(row.Id), nullptr) << "no probe has this identifier";
    EXPECT_FALSE(row.Description.empty());
    EXPECT_LE(row.Description.size(), kExplanationDescriptionWidth);
    EXPECT_LE(row.SideEffect.size(), kExplanationSideEffectWidth);
    EXPECT_LE(row.Note.size(), kExplanationNoteWidth);
    // A row names the page it was checked against, or says why it names none.
    if (row.Source.empty()) {
      EXPECT_TRUE(row.Marks & (emUnchecked | emUndocumented));
    } else {
      EXPECT_EQ(row.Source.rfind("https://", 0), 0u);
      EXPECT_FALSE(row.Marks & emUnchecked);
    }
    const TCliProbe* probe = FCatalogue.Find(row.Id);
    if (probe && probe->Optional) {
      EXPECT_EQ(row.SideEffect.rfind("Optional: ", 0), 0u) << "an optional probe says why";
    }
  }
  EXPECT_EQ(rowIds, ids) << "one row a probe, in catalogue order";
  EXPECT_EQ(FRows.size(), 61u + 40u + 8u);
}

TEST_F(ProbeExplanations, MarksTheRowsThatNeedTheReadersCare) {
  const std::map<std::string, uint8_t> expected = {
      {"registry/microsoft-cortana", emObsolete},
      {"registry/windows-media-drm", emObsolete},
      {"registry/steps-recorder", emObsolete},
      {"registry/media-player-statistics", emObsolete},
      {"registry/office-v15-telemetry", emObsolete},
      {"registry/telemetry", emEditionRule},
      {"registry/windows-recall-snapshots", emEditionRule},
      {"registry/windows-recall", emEditionRule},
      {"registry/windows-copilot", emEditionRule},
      {"registry/windows-widgets", emEditionRule},
      {"registry/search-highlights", emEditionRule},
      {"registry/diagnostic-logs-and-dumps", emEditionRule},
      {"registry/onesettings-downloads", emEditionRule},
      {"registry/windows-error-reporting", emEditionRule},
      {"registry/app-and-device-inventory", emEditionRule},
      {"registry/account-notifications", emEditionRule},
      {"registry/windows-update-delivery-optimization", emUndocumented},
      {"registry/defer-windows-upgrades", emUndocumented},
  };
  for (const auto& [id, mark] : expected) {
    SCOPED_TRACE(id);
    const auto explanation = ProbeExplanation(id);
    ASSERT_TRUE(explanation);
    EXPECT_TRUE(explanation->Marks & mark);
  }
  EXPECT_NE(ProbeExplanation("registry/telemetry")->Note.find(L"Home and Pro"), std::wstring::npos);
}

TEST_F(ProbeExplanations, LookupIgnoresLetterCaseAndTranslates) {
  const std::wstring english = std::wstring(ProbeExplanationRows().front().Description);
  Translation::Load({{english, L"Envoie des donn\u00e9es"}});
  const auto translated = ProbeExplanation("REGISTRY/Telemetry");
  Translation::Load({});
  ASSERT_TRUE(translated);
  EXPECT_EQ(translated->Description, L"Envoie des donn\u00e9es");
  EXPECT_FALSE(ProbeExplanation("registry/no-such-probe"));
  EXPECT_FALSE(ProbeExplanation("registry/telemetr"));
  EXPECT_EQ(ExplanationMarksText(emObsolete | emUnchecked), "obsolete, unchecked");
}

TEST_F(ProbeExplanations, TheReadmeShowsTheGeneratedTable) {
  const std::string readme = ReadFile(kReadme);
  const std::string table = ProbeReferenceMarkdown(FCatalogue);
  const std::string wanted = ReadmeWith(readme, table);
  ASSERT_FALSE(wanted.empty()) << "the README has no probe table markers";
  if (Writing()) {
    if (wanted != readme) WriteFile(kReadme, wanted);
    GTEST_SKIP() << "written " << kReadme;
  }
  EXPECT_EQ(readme, wanted) << "run scripts/probe-docs";
  // One line a probe, and the values of a probe with a string and a DWORD value.
  EXPECT_EQ(static_cast<size_t>(std::count(table.begin(), table.end(), '\n')), 109u + 2u);
  EXPECT_NE(table.find("`HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                       "SmartScreenEnabled` \"RequireAdmin\" → \"Off\""),
            std::string::npos);
}

}  // namespace
