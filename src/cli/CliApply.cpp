// `fix` and `unfix`: every selected probe is attempted, whatever happened to the others, and the
// report says what changed, what was already so and what failed and why.
#include <array>
#include <set>

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "cli/RegistryReadBack.h"
#include "platform/TextConvert.h"

namespace {

constexpr std::array<uint32_t, 2> kViews = {RegAccess::Wow64_32Key, RegAccess::Wow64_64Key};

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
};

struct TApplyContext {
  TPatchMode Mode;
  bool DryRun;
  bool CreateKey;
  IPlatform& Platform;
};

// A registry probe needs the change when any value reads in the opposite state. (A probe of
// which only some values are patched reads as unpatched, yet unfix must still roll those back.)
TOutcome ApplyRegistry(const TRegistryPatcher& probe, const TApplyContext& context) {
  const TPatchStatus opposite = context.Mode == pmPatch ? psUnpatched : psPatched;
  bool present = false;
  bool needed = false;
  for (const auto& patch : probe.Patchs()) {
    const TPatchStatus status =
        context.DryRun ? PredictPatchStatus(context.Platform.Registry(), *patch, context.CreateKey)
                       : patch->Status();
    present = present || status != psUnknown;
    needed = needed || status == opposite;
  }
  if (!present) return TOutcome::NotPresent;
  if (!needed) return TOutcome::Already;
  if (context.DryRun) return TOutcome::WouldChange;
  // Its result is false whenever one value was already so; the values read back decide.
  (void)probe.Apply(context.Mode);
  for (const auto& patch : probe.Patchs()) {
    for (const uint32_t view : kViews) {
      const TViewReading reading = ReadPatchInView(context.Platform.Registry(), *patch, view);
      if (reading.Error && reading.KeyPresent) throw *reading.Error;
      if (reading.ValuePresent && reading.Status == opposite) {
        throw std::runtime_error(ToUtf8(patch->DisplayPath()) + " (" + ViewName(view) +
                                 ") still reads " + ToUtf8(ValueText(reading.Value)) +
                                 " after the change");
      }
    }
  }
  return TOutcome::Changed;
}

// Tasks and services: enabled reads as unpatched, disabled as patched.
template <typename Item, typename ReadEnabled>
TOutcome ApplyItem(const Item& item, ReadEnabled&& readEnabled, const std::string& what,
                   const TApplyContext& context) {
  const std::optional<bool> enabled = readEnabled();
  if (!enabled) return TOutcome::NotPresent;
  const bool wantEnabled = context.Mode == pmUnpatch;
  if (*enabled == wantEnabled) return TOutcome::Already;
  if (context.DryRun) return TOutcome::WouldChange;
  (void)item.Apply(context.Mode);
  const std::optional<bool> after = readEnabled();
  if (!after) throw std::runtime_error(what + " went away during the change");
  if (*after != wantEnabled) {
    throw std::runtime_error(what + " is still " + (*after ? "enabled" : "disabled") +
                             " after the change");
  }
  return TOutcome::Changed;
}

TOutcome ApplyProbe(const TCliProbe& probe, const TApplyContext& context) {
  switch (probe.Kind) {
    case TProbeKind::Registry:
      return ApplyRegistry(*probe.Registry, context);
    case TProbeKind::Task: {
      const TTaskSchedulerItem item(probe.TaskName, probe.Folder);
      return ApplyItem(
          item,
          [&]() -> std::optional<bool> {
            const TTaskSchedulerStatus status = item.Status();
            if (status == tssUnknown) return std::nullopt;
            return status == tssEnabled;
          },
          TaskSubject(probe.Folder->Path(), probe.TaskName), context);
    }
    case TProbeKind::Service: {
      const TServicesItem item(context.Platform.Services(), probe.ServiceName);
      return ApplyItem(
          item,
          [&]() -> std::optional<bool> {
            const TServiceStatus status = item.Status();
            if (status == ssUnknown) return std::nullopt;
            return status == ssEnabled;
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

void WriteReport(const TCliOptions& options, const std::vector<TApplied>& applied, ICliHost& host) {
  const char* command = options.Command == TCliCommand::Fix ? "fix" : "unfix";
  std::array<size_t, 6> counts{};
  for (const auto& entry : applied) ++counts[static_cast<size_t>(entry.Outcome)];
  const auto count = [&](TOutcome outcome) { return counts[static_cast<size_t>(outcome)]; };

  if (options.Json) {
    TJsonWriter json;
    json.BeginObject();
    json.Key("command").String(command);
    json.Key("dryRun").Bool(options.DryRun);
    json.Key("results").BeginArray();
    for (const auto& entry : applied) {
      json.BeginObject();
      json.Key("id").String(entry.Probe->Id);
      json.Key("kind").String(KindName(entry.Probe->Kind));
      json.Key("name").String(entry.Probe->Name);
      json.Key("optional").Bool(entry.Probe->Optional);
      json.Key("outcome").String(WordsOf(entry.Outcome).Json);
      if (!entry.Error.empty()) json.Key("error").String(entry.Error);
      json.EndObject();
    }
    json.EndArray();
    json.Key("summary").BeginObject();
    for (size_t i = 0; i < counts.size(); ++i) {
      json.Key(WordsOf(static_cast<TOutcome>(i)).Json).Number(static_cast<int64_t>(counts[i]));
    }
    json.EndObject().EndObject();
    host.WriteOut(json.Text() + "\n");
  } else {
    std::string text;
    for (const auto& entry : applied) {
      text += PadRight(WordsOf(entry.Outcome).Text, 22) + entry.Probe->Id;
      if (!entry.Error.empty()) text += ": " + entry.Error;
      text += "\n";
    }
    text += std::string(command) + (options.DryRun ? " (dry run): " : ": ");
    text += std::to_string(count(options.DryRun ? TOutcome::WouldChange : TOutcome::Changed)) +
            (options.DryRun ? " would change, " : " changed, ");
    text += std::to_string(count(TOutcome::Already)) + " already so, ";
    text += std::to_string(count(TOutcome::NotPresent)) + " not present, ";
    text += std::to_string(count(TOutcome::LeftAlone)) + " optional left alone, ";
    text += std::to_string(count(TOutcome::Failed)) + " failed\n";
    host.WriteOut(text);
  }
  for (const auto& entry : applied) {
    if (entry.Outcome != TOutcome::Failed) continue;
    host.WriteErr("stillmark-cli: " + entry.Probe->Id + " (" + ToUtf8(entry.Probe->Name) +
                  ") failed: " + entry.Error + "\n");
  }
}

}  // namespace

int RunFixOrUnfix(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
                  bool createKey, ICliHost& host) {
  const TApplyContext context{options.Command == TCliCommand::Fix ? pmPatch : pmUnpatch,
                              options.DryRun, createKey, platform};
  std::vector<TApplied> applied;
  for (const TCliProbe* probe : Selected(options, catalogue)) {
    TApplied entry{probe, TOutcome::Failed, {}};
    // Fix All leaves optional probes alone unless asked; one named on its own is asked for.
    if (context.Mode == pmPatch && options.All && probe->Optional && !options.IncludeOptional) {
      entry.Outcome = TOutcome::LeftAlone;
    } else {
      try {
        entry.Outcome = ApplyProbe(*probe, context);
      } catch (const std::exception& error) {
        entry.Outcome = TOutcome::Failed;
        entry.Error = error.what();
      }
    }
    applied.push_back(std::move(entry));
  }
  WriteReport(options, applied, host);
  for (const auto& entry : applied) {
    if (entry.Outcome == TOutcome::Failed) return CliExit::SomeFailed;
  }
  return CliExit::Done;
}
