// `fix` and `unfix`: every selected probe is attempted, whatever happened to the others, and the
// report says what changed, what was already so and what failed and why.
#include <array>
#include <set>

#include "cli/CliCommands.h"
#include "cli/CliDrift.h"
#include "cli/JsonWriter.h"
#include "cli/ValueJson.h"
#include "platform/TextConvert.h"
#include "probes/ProbeApply.h"

namespace {

enum class TOutcome : uint8_t { Changed, WouldChange, Already, NotPresent, LeftAlone, Failed };

struct TOutcomeWords {
  const char* Json;
  const char* Text;
};

TOutcomeWords WordsOf(TOutcome outcome) {
  switch (outcome) {
    case TOutcome::Changed:
      return {"changed", "changed"};
    case TOutcome::WouldChange:
      return {"would-change", "would change"};
    case TOutcome::Already:
      return {"already", "already so"};
    case TOutcome::NotPresent:
      return {"not-present", "not present"};
    case TOutcome::LeftAlone:
      return {"left-alone", "optional, left alone"};
    case TOutcome::Failed:
      break;
  }
  return {"failed", "FAILED"};
}

struct TApplied {
  const TCliProbe* Probe = nullptr;
  TOutcome Outcome = TOutcome::Failed;
  std::string Error;
  std::vector<TValueWrite> Writes;
};

TOutcome OutcomeOf(TApplyResult result) {
  switch (result) {
    case TApplyResult::Changed:
      return TOutcome::Changed;
    case TApplyResult::WouldChange:
      return TOutcome::WouldChange;
    case TApplyResult::Already:
      return TOutcome::Already;
    case TApplyResult::NotPresent:
      return TOutcome::NotPresent;
    case TApplyResult::Failed:
    case TApplyResult::NotAttempted:
      break;
  }
  return TOutcome::Failed;
}

// The probes the command names, in the order named, each once; or all of them.
std::vector<const TCliProbe*> Selected(const TCliOptions& options, TCliCatalogue& catalogue) {
  std::vector<const TCliProbe*> selected;
  if (options.All) {
    for (const auto& probe : catalogue.Probes()) {
      if (InScope(probe, options.Scope)) selected.push_back(&probe);
    }
    return selected;
  }
  std::set<const TCliProbe*> seen;
  for (const auto& id : options.Ids) {
    const TCliProbe* probe = catalogue.Find(id);
    if (probe && InScope(*probe, options.Scope) && seen.insert(probe).second) {
      selected.push_back(probe);
    }
  }
  return selected;
}

using TOutcomeCounts = std::array<size_t, 6>;

std::string ReportJson(const char* command, bool dryRun, const std::vector<TApplied>& applied,
                       const TOutcomeCounts& counts) {
  TJsonWriter json;
  json.BeginObject();
  json.Key("command").String(command);
  json.Key("dryRun").Bool(dryRun);
  json.Key("results").BeginArray();
  for (const auto& entry : applied) {
    json.BeginObject();
    json.Key("id").String(entry.Probe->Id);
    json.Key("kind").String(KindName(entry.Probe->Kind));
    json.Key("name").String(entry.Probe->Name);
    json.Key("optional").Bool(entry.Probe->Optional);
    json.Key("outcome").String(WordsOf(entry.Outcome).Json);
    if (!entry.Error.empty()) json.Key("error").String(entry.Error);
    if (entry.Probe->Kind == TProbeKind::Registry) {
      json.Key("writes").BeginArray();
      for (const auto& write : entry.Writes) {
        json.BeginObject();
        json.Key("path").String(write.Patch->DisplayPath());
        json.Key("view").String(write.View == RegAccess::Wow64_32Key ? "32-bit" : "64-bit");
        json.Key("before");
        if (write.Before) {
          WriteValueData(json, *write.Before);
        } else {
          json.Null();
        }
        json.Key("after");
        WriteValueData(json, write.After);
        json.EndObject();
      }
      json.EndArray();
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("summary").BeginObject();
  for (size_t i = 0; i < counts.size(); ++i) {
    json.Key(WordsOf(static_cast<TOutcome>(i)).Json).Number(static_cast<int64_t>(counts[i]));
  }
  size_t values = 0;
  for (const auto& entry : applied) values += entry.Writes.size();
  json.Key("valuesWritten").Number(dryRun ? 0 : static_cast<int64_t>(values));
  json.EndObject().EndObject();
  return json.Text() + "\n";
}

std::string ReportText(const char* command, bool dryRun, const std::vector<TApplied>& applied,
                       const TOutcomeCounts& counts) {
  const auto count = [&](TOutcome outcome) {
    return std::to_string(counts[static_cast<size_t>(outcome)]);
  };
  std::string text;
  for (const auto& entry : applied) {
    text += PadRight(WordsOf(entry.Outcome).Text, 22) + entry.Probe->Id;
    if (!entry.Error.empty()) text += ": " + EscapeControls(entry.Error);
    text += "\n";
    for (const auto& write : entry.Writes) {
      text += std::string(24, ' ') + EscapeControls(write.Patch->Subject(write.View)) + ": " +
              (write.Before ? EscapeControls(ToUtf8(ValueText(*write.Before))) : "absent") +
              " -> " + EscapeControls(ToUtf8(ValueText(write.After))) + "\n";
    }
  }
  text += std::string(command) + (dryRun ? " (dry run): " : ": ");
  text += count(dryRun ? TOutcome::WouldChange : TOutcome::Changed) +
          (dryRun ? " would change, " : " changed, ");
  text += count(TOutcome::Already) + " already so, ";
  text += count(TOutcome::NotPresent) + " not present, ";
  text += count(TOutcome::LeftAlone) + " optional left alone, ";
  text += count(TOutcome::Failed) + " failed\n";
  return text;
}

// The exit code: 1 when a probe failed or the report could not be written.
int WriteReport(const TCliOptions& options, const std::vector<TApplied>& applied, ICliHost& host) {
  int result = CliExit::Done;
  for (const auto& entry : applied) {
    if (entry.Outcome == TOutcome::Failed) result = CliExit::SomeFailed;
  }
  const char* command = options.Command == TCliCommand::Fix ? "fix" : "unfix";
  TOutcomeCounts counts{};
  for (const auto& entry : applied) ++counts[static_cast<size_t>(entry.Outcome)];
  if (!options.Quiet) {
    result = WriteOutOrFail(host,
                            options.Json ? ReportJson(command, options.DryRun, applied, counts)
                                         : ReportText(command, options.DryRun, applied, counts),
                            result);
  }
  for (const auto& entry : applied) {
    if (entry.Outcome != TOutcome::Failed) continue;
    host.WriteErr("stillmark-cli: " + entry.Probe->Id + " (" + ToUtf8(entry.Probe->Name) +
                  ") failed: " + EscapeControls(entry.Error) + "\n");
  }
  return result;
}

}  // namespace

int RunFixOrUnfix(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
                  ICliHost& host) {
  TApplyRun run;
  run.Mode = options.Command == TCliCommand::Fix ? pmPatch : pmUnpatch;
  run.DryRun = options.DryRun;
  std::vector<TApplied> applied;
  std::vector<TProbeTarget> targets;
  std::vector<size_t> attempted;
  std::vector<const TCliProbe*> selected;
  if (options.Drifted) {
    TDriftedSelection drifted = SelectDrifted(catalogue, platform, host);
    if (drifted.Failed) return CliExit::SomeFailed;
    selected = std::move(drifted.Probes);
    run.OnlyValues = [values = std::move(drifted.Values)](const TJournalChange& value) {
      return values.count(JournalSubject(value)) != 0;
    };
  } else {
    selected = Selected(options, catalogue);
  }
  for (const TCliProbe* probe : selected) {
    TApplied entry{probe, TOutcome::Failed, {}, {}};
    // Fix All leaves optional probes alone unless asked; one named on its own is asked for.
    if (run.Mode == pmPatch && options.All && probe->Optional && !options.IncludeOptional) {
      entry.Outcome = TOutcome::LeftAlone;
    } else {
      attempted.push_back(applied.size());
      targets.push_back(TargetOf(*probe, platform));
    }
    applied.push_back(std::move(entry));
  }
  std::vector<TProbeApplied> results = ApplyProbes(targets, run, platform, catalogue.Connections());
  for (size_t i = 0; i < results.size(); ++i) {
    TApplied& entry = applied[attempted[i]];
    entry.Outcome = OutcomeOf(results[i].Result);
    entry.Error = std::move(results[i].Error);
    entry.Writes = std::move(results[i].Writes);
  }
  return WriteReport(options, applied, host);
}
