#include "CliExplain.h"

#include <array>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "cli/ValueJson.h"
#include "platform/TextConvert.h"
#include "probes/ProbeExplanation.h"
#include "probes/ProbeHonour.h"

namespace {

struct TPatchValues {
  std::string Type;
  std::string Default;
  std::string Patched;
};

TPatchValues ValuesOf(const TRegistryPatch& patch) {
  if (const auto* number = dynamic_cast<const TRegistryPatchInteger*>(&patch)) {
    return {"REG_DWORD", std::to_string(number->DefaultValue()),
            std::to_string(number->PatchedValue())};
  }
  if (const auto* text = dynamic_cast<const TRegistryPatchString*>(&patch)) {
    return {"REG_SZ", "\"" + ToUtf8(text->DefaultValue()) + "\"",
            "\"" + ToUtf8(text->PatchedValue()) + "\""};
  }
  return {};
}

std::string TaskPath(const TCliProbe& probe) {
  std::string path = ToUtf8(probe.Folder->Path());
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + ToUtf8(probe.TaskName);
}

std::string ViewText(const TRegistryPatch& patch, uint32_t view) {
  const TValueView value = ReadValueView(patch, view);
  std::string text = std::string(RegistryViewName(view)) + ": ";
  if (!value.Error.empty()) return text + "unreadable (" + value.Error + ")";
  if (!value.Reading.Value) return text + "absent";
  text += ToUtf8(ValueText(*value.Reading.Value));
  if (value.State == TValueState::Default) text += " (feature on)";
  if (value.State == TValueState::Patched) text += " (switched off)";
  if (value.State == TValueState::Other) text += " (neither default nor patched)";
  return text;
}

void Explain(const TCliProbe& probe, const TSystemEdition& edition, std::string& text) {
  text += probe.Id;
  if (probe.Optional) text += "  (optional)";
  if (probe.Kind == TProbeKind::Registry) text += "  " + ToUtf8(probe.Name);
  text += "\n";
  if (const auto explanation = ProbeExplanation(probe.Id)) {
    text += "  What it is:   " + ToUtf8(explanation->Description) + "\n";
    if (!explanation->SideEffect.empty()) {
      text += "  Side effect:  " + ToUtf8(explanation->SideEffect) + "\n";
    }
    if (!explanation->Note.empty()) text += "  Note:         " + ToUtf8(explanation->Note) + "\n";
    if (explanation->Marks) {
      text += "  Marks:        " + ExplanationMarksText(explanation->Marks) + "\n";
    }
    if (!explanation->Source.empty()) text += "  Checked with: " + explanation->Source + "\n";
  }
  if (const auto reason = NotHonouredReason(probe.Id, edition)) {
    text += "  Honoured:     no, on this PC: " + ToUtf8(*reason) + "\n";
  }
  switch (probe.Kind) {
    case TProbeKind::Registry:
      for (const auto& patch : probe.Registry->Patchs()) {
        const TPatchValues values = ValuesOf(*patch);
        text += "  " + ToUtf8(patch->DisplayPath()) + " (" + values.Type + "): default " +
                values.Default + ", patched " + values.Patched + "\n";
        for (const uint32_t view : kRegistryViews) {
          text += "    " + ViewText(*patch, view) + "\n";
        }
      }
      break;
    case TProbeKind::Task:
      text += "  Scheduled task " + TaskPath(probe) + ": default enabled, patched disabled\n";
      break;
    case TProbeKind::Service:
      text += "  Service " + ToUtf8(probe.ServiceName) +
              ": start type automatic by default (as unfix sets it), patched disabled\n";
      break;
  }
}

void ExplainValueJson(TJsonWriter& json, const TRegistryPatch& patch) {
  std::vector<TValueView> views;
  for (const uint32_t view : kRegistryViews) views.push_back(ReadValueView(patch, view));
  json.BeginObject();
  json.Key("path").String(patch.DisplayPath());
  WriteValueMembers(json, patch, views);
  json.EndObject();
}

// The facts of the text form, one object a probe; texts that are absent are empty strings, so a
// reader finds every key on every probe of its kind.
void ExplainJson(const TCliProbe& probe, const TSystemEdition& edition, TJsonWriter& json) {
  json.BeginObject();
  json.Key("id").String(probe.Id);
  json.Key("kind").String(KindName(probe.Kind));
  json.Key("name").String(probe.Name);
  json.Key("optional").Bool(probe.Optional);
  const auto explanation = ProbeExplanation(probe.Id);
  const TProbeExplanation none;
  const TProbeExplanation& facts = explanation ? *explanation : none;
  json.Key("description").String(facts.Description);
  json.Key("sideEffect").String(facts.SideEffect);
  json.Key("note").String(facts.Note);
  json.Key("marks").BeginArray();
  for (const uint8_t mark : {emObsolete, emEditionRule, emUndocumented, emUnchecked}) {
    if (facts.Marks & mark) json.String(ExplanationMarksText(mark));
  }
  json.EndArray();
  json.Key("checkedAgainst");
  if (facts.Source.empty()) {
    json.Null();
  } else {
    json.String(facts.Source);
  }
  WriteHonourMembers(json, probe.Id, edition);
  switch (probe.Kind) {
    case TProbeKind::Registry:
      json.Key("values").BeginArray();
      for (const auto& patch : probe.Registry->Patchs()) ExplainValueJson(json, *patch);
      json.EndArray();
      break;
    case TProbeKind::Task:
      json.Key("task").String(TaskPath(probe));
      json.Key("default").String("enabled");
      json.Key("patched").String("disabled");
      break;
    case TProbeKind::Service:
      json.Key("service").String(probe.ServiceName);
      json.Key("default").String("automatic");
      json.Key("patched").String("disabled");
      break;
  }
  json.EndObject();
}

// A cell of a Markdown table holds no line break and no bare pipe.
std::string Cell(std::string text) {
  std::string cell;
  for (const char c : text) {
    if (c == '|') {
      cell += "\\|";
    } else if (c == '\n') {
      cell += "<br>";
    } else {
      cell += c;
    }
  }
  return cell;
}

std::string ValuesCell(const TCliProbe& probe) {
  std::string cell;
  switch (probe.Kind) {
    case TProbeKind::Registry:
      for (const auto& patch : probe.Registry->Patchs()) {
        const TPatchValues values = ValuesOf(*patch);
        if (!cell.empty()) cell += "<br>";
        cell += "`" + ToUtf8(patch->DisplayPath()) + "` " + values.Default + " → " + values.Patched;
      }
      break;
    case TProbeKind::Task:
      cell = "task `" + TaskPath(probe) + "` enabled → disabled";
      break;
    case TProbeKind::Service:
      cell = "service `" + ToUtf8(probe.ServiceName) + "` automatic → disabled";
      break;
  }
  return cell;
}

// The table's own row, untranslated: the README is in English whatever is loaded.
const TProbeExplanationRow* RowOf(const TCliProbe& probe) {
  for (const auto& row : ProbeExplanationRows()) {
    if (SameTextAscii(FromUtf8(row.Id), FromUtf8(probe.Id))) return &row;
  }
  return nullptr;
}

std::string WhatCell(const TCliProbe& probe) {
  std::string cell;
  if (probe.Kind == TProbeKind::Registry) cell = "**" + ToUtf8(probe.Name) + "**: ";
  const TProbeExplanationRow* row = RowOf(probe);
  if (!row) return cell;
  cell += ToUtf8(row->Description) + ".";
  if (!row->Note.empty()) cell += " *" + ToUtf8(row->Note) + ".*";
  if (row->Marks) cell += " [" + ExplanationMarksText(row->Marks) + "]";
  if (!row->Source.empty()) cell += " ([checked](" + std::string(row->Source) + "))";
  return cell;
}

}  // namespace

int RunExplain(const TCliOptions& options, const TCliCatalogue& catalogue, IPlatform& platform,
               ICliHost& host) {
  const TSystemEdition edition = ReadSystemEdition(platform.Registry());
  std::vector<const TCliProbe*> probes;
  if (options.All) {
    for (const auto& probe : catalogue.Probes()) probes.push_back(&probe);
  } else {
    for (const auto& id : options.Ids) probes.push_back(catalogue.Find(id));
  }
  if (options.Json) {
    TJsonWriter json;
    json.BeginArray();
    for (const TCliProbe* probe : probes) ExplainJson(*probe, edition, json);
    json.EndArray();
    return WriteOutOrFail(host, json.Text() + "\n", 0);
  }
  std::string text;
  for (const TCliProbe* probe : probes) {
    if (!text.empty()) text += "\n";
    Explain(*probe, edition, text);
  }
  return WriteOutOrFail(host, text, 0);
}

std::string ProbeReferenceMarkdown(const TCliCatalogue& catalogue) {
  std::string table =
      "| Identifier | What it is | Side effect of switching it off | Values (default → "
      "patched) |\n|---|---|---|---|\n";
  for (const auto& probe : catalogue.Probes()) {
    const TProbeExplanationRow* row = RowOf(probe);
    const std::string side = row ? ToUtf8(row->SideEffect) : std::string();
    table += "| `" + probe.Id + "` | " + Cell(WhatCell(probe)) + " | " + Cell(side) + " | " +
             Cell(ValuesCell(probe)) + " |\n";
  }
  return table;
}
