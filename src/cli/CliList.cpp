// `list`: every probe of the catalogue with the state read from the system.
#include <array>

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "cli/ValueJson.h"
#include "platform/TextConvert.h"
#include "probes/ProbeExplanation.h"
#include "probes/ProbeHonour.h"
#include "probes/ProbeState.h"

namespace {

struct TListedProbe {
  const TCliProbe* Probe = nullptr;
  // "unpatched", "patched", "other", "unknown", "not-installed" or "error"
  std::string State;
  std::string Error;
  std::vector<TRegistryValueReading> Values;  // registry probes
  // Tasks and services.
  bool Installed = false;
  bool Enabled = false;
};

// The probe's state by the rule the program's tree shows too (probes/ProbeState.h); an absent
// value is at the system's default, so it counts as unpatched.
void ListRegistry(TListedProbe& listed) {
  TProbeReading reading = ReadRegistryProbe(*listed.Probe->Registry);
  listed.Values = std::move(reading.Values);
  listed.Error = std::move(reading.Error);
  switch (reading.State) {
    case TProbeState::Error:
      listed.State = "error";
      break;
    case TProbeState::Patched:
      listed.State = "patched";
      break;
    case TProbeState::Other:
      listed.State = "other";
      break;
    case TProbeState::Unpatched:
    case TProbeState::NotPresent:
      listed.State = "unpatched";
      break;
  }
}

void SetInstalled(TListedProbe& listed, bool enabled) {
  listed.Installed = true;
  listed.Enabled = enabled;
  listed.State = enabled ? "unpatched" : "patched";
}

// Each task is asked of its folder by name through the command's one scheduler session: a task
// is installed when the folder has it, whatever its folder's list of tasks shows.
void ListTasks(std::vector<TListedProbe>& listed, TCliCatalogue& catalogue) {
  for (auto& entry : listed) {
    if (entry.Probe->Kind != TProbeKind::Task) continue;
    entry.State = "not-installed";
    try {
      const TTaskSchedulerItem item(entry.Probe->TaskName, entry.Probe->Folder);
      ITaskSchedulerSession& session =
          catalogue.Connections().Scheduler(entry.Probe->Folder->Scheduler());
      const TTaskSchedulerStatus status = item.Status(session);
      if (status != tssUnknown) SetInstalled(entry, status == tssEnabled);
    } catch (const std::exception& error) {
      entry.State = "error";
      entry.Error = error.what();
    }
  }
}

// Each service is asked of the command's one manager by name.
void ListServices(std::vector<TListedProbe>& listed, TCliCatalogue& catalogue) {
  for (auto& entry : listed) {
    if (entry.Probe->Kind != TProbeKind::Service) continue;
    entry.State = "not-installed";
    try {
      const TServicesItem item(catalogue.Services().Services(), entry.Probe->ServiceName);
      IServiceManager& manager = catalogue.Connections().ServiceManager(item.Services());
      const TServiceStatus status = item.Status(manager);
      if (status != ssUnknown) SetInstalled(entry, status == ssEnabled);
    } catch (const std::exception& error) {
      entry.State = "error";
      entry.Error = error.what();
    }
  }
}

void WriteValueJson(TJsonWriter& json, const TRegistryValueReading& value) {
  json.BeginObject();
  WriteValueMembers(json, *value.Patch, value.Views);
  json.EndObject();
}

int WriteJson(const std::vector<TListedProbe>& listed, const TSystemEdition& edition,
              ICliHost& host, int exitCode) {
  TJsonWriter json;
  json.BeginObject().Key("command").String("list").Key("probes").BeginArray();
  for (const auto& entry : listed) {
    const TCliProbe& probe = *entry.Probe;
    json.BeginObject();
    json.Key("id").String(probe.Id);
    json.Key("kind").String(KindName(probe.Kind));
    json.Key("group").String(GroupName(probe.Kind));
    json.Key("name").String(probe.Name);
    json.Key("optional").Bool(probe.Optional);
    const auto explanation = ProbeExplanation(probe.Id);
    json.Key("description").String(explanation ? explanation->Description : std::wstring());
    json.Key("sideEffect").String(explanation ? explanation->SideEffect : std::wstring());
    WriteHonourMembers(json, probe.Id, edition);
    json.Key("state").String(entry.State);
    if (!entry.Error.empty()) json.Key("error").String(entry.Error);
    if (probe.Kind == TProbeKind::Registry) {
      json.Key("values").BeginArray();
      for (const auto& value : entry.Values) WriteValueJson(json, value);
      json.EndArray();
    } else {
      json.Key("installed").Bool(entry.Installed);
      json.Key("enabled");
      if (entry.Installed) {
        json.Bool(entry.Enabled);
      } else {
        json.Null();
      }
    }
    json.EndObject();
  }
  json.EndArray().EndObject();
  return WriteOutOrFail(host, json.Text() + "\n", exitCode);
}

int WriteText(const std::vector<TListedProbe>& listed, ICliHost& host, int exitCode) {
  std::string text;
  for (const auto& entry : listed) {
    const TCliProbe& probe = *entry.Probe;
    std::string state = entry.State == "not-installed" ? "not installed" : entry.State;
    text += PadRight(state, 14) + probe.Id;
    if (probe.Optional) text += "  (optional)";
    if (probe.Kind == TProbeKind::Registry) text += "  " + EscapeControls(ToUtf8(probe.Name));
    text += "\n";
    if (!entry.Error.empty()) text += "              " + EscapeControls(entry.Error) + "\n";
    for (const auto& value : entry.Values) {
      text += "              " + EscapeControls(ToUtf8(value.Patch->DisplayPath())) + ":";
      for (const TValueView& view : value.Views) {
        text += view.Reading.View == RegAccess::Wow64_32Key ? " 32-bit " : ", 64-bit ";
        const std::string word = ViewWord(view);
        if (view.Reading.Value) {
          text += EscapeControls(ToUtf8(ValueText(*view.Reading.Value)));
          if (word == "other") text += " (other)";
        } else {
          text += word;
        }
      }
      text += "\n";
    }
  }
  return WriteOutOrFail(host, text, exitCode);
}

}  // namespace

int RunList(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
            ICliHost& host) {
  std::vector<TListedProbe> listed;
  for (const auto& probe : catalogue.Probes()) listed.push_back({&probe, {}, {}, {}, false, false});
  for (auto& entry : listed) {
    if (entry.Probe->Kind == TProbeKind::Registry) ListRegistry(entry);
  }
  ListTasks(listed, catalogue);
  ListServices(listed, catalogue);

  int result = CliExit::Done;
  for (const auto& entry : listed) {
    if (entry.State == "error") result = CliExit::SomeFailed;
  }
  result = options.Json ? WriteJson(listed, ReadSystemEdition(platform.Registry()), host, result)
                        : WriteText(listed, host, result);
  for (const auto& entry : listed) {
    if (entry.State != "error") continue;
    host.WriteErr("stillmark-cli: " + entry.Probe->Id +
                  " could not be read: " + EscapeControls(entry.Error) + "\n");
  }
  return result;
}
