// `fix` and `unfix`: every selected probe is attempted, whatever happened to the others, and the
// report says what changed, what was already so and what failed and why.
#include <array>
#include <optional>
#include <set>

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "cli/RegistryReadBack.h"
#include "platform/ChangeJournal.h"
#include "platform/TextConvert.h"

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

// One value written in one view (or, in a dry run, one that would be).
struct TValueWrite {
  const TRegistryPatch* Patch = nullptr;
  uint32_t View = 0;
  std::optional<TRegValue> Before;  // empty when the value was absent
  TRegValue After;
};

struct TApplied {
  const TCliProbe* Probe = nullptr;
  TOutcome Outcome = TOutcome::Failed;
  std::string Error;
  std::vector<TValueWrite> Writes;
};

struct TApplyContext {
  TPatchMode Mode;
  bool DryRun;
  IPlatform& Platform;
  TProbeConnections& Connections;
};

// A registry probe's views, read and decided; nothing written yet.
struct TRegistryPlan {
  std::vector<TCliPlannedChange> Views;
  std::vector<std::string> Errors;  // views that could not be read
};

// Each value in each view on its own: a view that does not hold the requested value is written,
// whatever the others hold; a value that cannot be read or written fails the probe but does not
// stop its other values. A key both views share (not redirected) is one key: written once.
TRegistryPlan PlanRegistry(const TRegistryPatcher& probe, const TApplyContext& context) {
  TRegistryPlan plan;
  for (const auto& patch : probe.Patchs()) {
    const bool oneKey = !Wow64RedirectedPath(patch->Root(), patch->RelativeKeyPath());
    bool writing = false;
    for (const uint32_t view : kRegistryViews) {
      if (oneKey && writing) continue;
      // A dry run reads with read rights only: it must not need the rights to write.
      TCliPlannedChange planned = PlanCliValue(*patch, view, context.Mode, context.DryRun);
      if (!planned.Change.Before.Error.empty()) {
        plan.Errors.push_back(planned.Change.Before.Error);
        continue;
      }
      writing = writing || planned.NeedsWrite();
      plan.Views.push_back(std::move(planned));
    }
  }
  return plan;
}

// The journal's record of a planned write, as the journalling registry will see it made.
TJournalChange JournalChangeOf(const TCliPlannedChange& planned) {
  TJournalChange change;
  change.Kind = TJournalKind::Value;
  change.Root = planned.Patch->Root();
  // A per-user value: the account whose hive this run writes, as the journalling registry names it.
  if (change.Root == TRegistryRoot::CurrentUser) {
    change.User = planned.Patch->Registry().CurrentUserSid();
  }
  change.View = planned.View;
  change.Path = planned.Patch->RelativeKeyPath();
  change.Name = planned.Patch->ValueName();
  change.Before = planned.Change.Before.Reading.Value;
  change.After = planned.Patch->ValueFor(planned.Mode);
  return change;
}

// Writes what the plan needs (a dry run only lists it) and reads each write back.
TOutcome CommitRegistry(TRegistryPlan& plan, const TApplyContext& context, TApplied& applied) {
  const TValueState wanted = context.Mode == pmPatch ? TValueState::Patched : TValueState::Default;
  std::vector<std::string> errors = std::move(plan.Errors);
  for (TCliPlannedChange& planned : plan.Views) {
    if (!planned.NeedsWrite()) continue;
    const TRegistryPatch& patch = *planned.Patch;
    const TValueWrite write{&patch, planned.View, planned.Change.Before.Reading.Value,
                            patch.ValueFor(context.Mode)};
    if (context.DryRun) {
      applied.Writes.push_back(write);
      continue;
    }
    CommitCliValue(planned);
    const TCliViewChange& change = planned.Change;
    if (!change.WriteError.empty()) {
      errors.push_back(change.WriteError);
      continue;
    }
    applied.Writes.push_back(write);
    const TCliValueView& after = change.After;
    if (after.State != wanted) {
      errors.push_back(
          patch.Subject(planned.View) + " reads " +
          (after.Reading.Value ? ToUtf8(ValueText(*after.Reading.Value)) : std::string("absent")) +
          " after the change" + (after.Error.empty() ? "" : ": " + after.Error));
    }
  }
  if (!errors.empty()) {
    std::string text;
    for (const auto& error : errors) text += (text.empty() ? "" : "; ") + error;
    throw std::runtime_error(text);
  }
  if (applied.Writes.empty()) return TOutcome::Already;
  return context.DryRun ? TOutcome::WouldChange : TOutcome::Changed;
}

// Tasks and services: enabled reads as unpatched, disabled as patched. Read once, changed only
// when it differs, read back once.
template <typename ReadEnabled, typename Change>
TOutcome ApplyItem(ReadEnabled&& readEnabled, Change&& change, const std::string& what,
                   const TApplyContext& context) {
  const std::optional<bool> enabled = readEnabled();
  if (!enabled) return TOutcome::NotPresent;
  const bool wantEnabled = context.Mode == pmUnpatch;
  if (*enabled == wantEnabled) return TOutcome::Already;
  if (context.DryRun) return TOutcome::WouldChange;
  change(*enabled);
  const std::optional<bool> after = readEnabled();
  if (!after) throw std::runtime_error(what + " went away during the change");
  if (*after != wantEnabled) {
    throw std::runtime_error(what + " is still " + (*after ? "enabled" : "disabled") +
                             " after the change");
  }
  return TOutcome::Changed;
}

// A task or a service.
TOutcome ApplyItemProbe(const TCliProbe& probe, const TApplyContext& context) {
  switch (probe.Kind) {
    case TProbeKind::Registry:
      break;  // planned and committed by RunFixOrUnfix
    case TProbeKind::Task: {
      const TTaskSchedulerItem item(probe.TaskName, probe.Folder);
      // One task object for the step: read, changed and read back through it.
      IScheduledTask* task =
          item.FindTask(context.Connections.Scheduler(probe.Folder->Scheduler()));
      return ApplyItem(
          [&]() -> std::optional<bool> {
            const TTaskSchedulerStatus status = TTaskSchedulerItem::StatusOf(task);
            if (status == tssUnknown) return std::nullopt;
            return status == tssEnabled;
          },
          [&](bool enabled) {
            (void)TTaskSchedulerItem::ApplyTo(*task, enabled ? tssEnabled : tssDisabled,
                                              context.Mode);
          },
          TaskSubject(probe.Folder->Path(), probe.TaskName), context);
    }
    case TProbeKind::Service: {
      const TServicesItem item(context.Platform.Services(), probe.ServiceName);
      IServiceManager& manager = context.Connections.ServiceManager(item.Services());
      return ApplyItem(
          [&]() -> std::optional<bool> {
            const TServiceStatus status = item.Status(manager);
            if (status == ssUnknown) return std::nullopt;
            return status == ssEnabled;
          },
          [&](bool enabled) {
            (void)item.ApplyTo(enabled ? ssEnabled : ssDisabled, context.Mode, manager);
          },
          ServiceSubject(probe.ServiceName), context);
    }
  }
  return TOutcome::Failed;
}

// The probes the command names, in the order named, each once; or all of them.
std::vector<const TCliProbe*> Selected(const TCliOptions& options, TCliCatalogue& catalogue) {
  std::vector<const TCliProbe*> selected;
  if (options.All) {
    for (const auto& probe : catalogue.Probes()) selected.push_back(&probe);
    return selected;
  }
  std::set<const TCliProbe*> seen;
  for (const auto& id : options.Ids) {
    const TCliProbe* probe = catalogue.Find(id);
    if (probe && seen.insert(probe).second) selected.push_back(probe);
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
  result = WriteOutOrFail(host,
                          options.Json ? ReportJson(command, options.DryRun, applied, counts)
                                       : ReportText(command, options.DryRun, applied, counts),
                          result);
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
  const TApplyContext context{options.Command == TCliCommand::Fix ? pmPatch : pmUnpatch,
                              options.DryRun, platform, catalogue.Connections()};
  std::vector<TApplied> applied;
  for (const TCliProbe* probe : Selected(options, catalogue)) {
    TApplied entry{probe, TOutcome::Failed, {}, {}};
    // Fix All leaves optional probes alone unless asked; one named on its own is asked for.
    if (context.Mode == pmPatch && options.All && probe->Optional && !options.IncludeOptional) {
      entry.Outcome = TOutcome::LeftAlone;
    }
    applied.push_back(std::move(entry));
  }
  const auto attempted = [](const TApplied& entry) { return entry.Outcome != TOutcome::LeftAlone; };

  // Every registry probe is read and decided first, so that all its writes go to the journal
  // with one flush before the first is made, rather than a flush for each.
  std::vector<std::optional<TRegistryPlan>> plans(applied.size());
  std::vector<TJournalChange> ahead;
  for (size_t i = 0; i < applied.size(); ++i) {
    if (!attempted(applied[i]) || applied[i].Probe->Kind != TProbeKind::Registry) continue;
    try {
      plans[i] = PlanRegistry(*applied[i].Probe->Registry, context);
    } catch (const std::exception& error) {
      applied[i].Outcome = TOutcome::Failed;
      applied[i].Error = error.what();
      continue;
    }
    // A value whose key is still to be created is journalled after the key, when it is written:
    // undo, last change first, must take the value out before the key.
    for (const TCliPlannedChange& planned : plans[i]->Views) {
      if (planned.NeedsWrite() && planned.Key) ahead.push_back(JournalChangeOf(planned));
    }
  }
  if (TChangeJournal* journal = context.DryRun ? nullptr : platform.ChangeJournal()) {
    try {
      journal->RecordAhead(std::move(ahead));
    } catch (const EJournalError&) {
      // Nothing is changed then: each write raises the journal's error as it comes to it.
    }
  }

  for (size_t i = 0; i < applied.size(); ++i) {
    TApplied& entry = applied[i];
    if (!attempted(entry) || (entry.Probe->Kind == TProbeKind::Registry && !plans[i])) continue;
    try {
      entry.Outcome = plans[i] ? CommitRegistry(*plans[i], context, entry)
                               : ApplyItemProbe(*entry.Probe, context);
    } catch (const std::exception& error) {
      entry.Outcome = TOutcome::Failed;
      entry.Error = error.what();
    }
  }
  return WriteReport(options, applied, host);
}
