#include "CliDrift.h"

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "platform/ChangeJournal.h"
#include "platform/TextConvert.h"
#include "platform/UserHive.h"

namespace {

// The journal read and every subject of the catalogue read afresh; false, said on stderr, when
// there is no usable journal.
bool ReadDrift(TCliCatalogue& catalogue, IPlatform& platform, ICliHost& host,
               std::vector<TDriftItem>& drift) {
  TChangeJournal* journal = platform.ChangeJournal();
  // A command that changes the system opened it before its run began.
  if (!journal || !journal->IsOpen()) {
    if (!OpenCliJournal(platform, host, journal)) return false;
  }
  const TJournalContents contents = journal->ReadAll();
  for (const auto& problem : contents.Problems) {
    host.WriteErr("stillmark-cli: unreadable journal record in " + EscapeControls(problem.Where) +
                  "\n");
  }
  std::vector<TProbeTarget> targets;
  for (const auto& probe : catalogue.Probes()) targets.push_back(TargetOf(probe, platform));
  drift = FindDrift(contents, ReadLiveSubjects(targets, catalogue.Connections()));
  return true;
}

std::string DriftJson(const TCliCatalogue& catalogue, const std::vector<TDriftItem>& drift) {
  TJsonWriter json;
  json.BeginObject().Key("command").String("drift");
  json.Key("drifted").BeginArray();
  for (const auto& item : drift) {
    const TCliProbe& probe = catalogue.Probes()[item.Probe];
    json.BeginObject();
    json.Key("id").String(probe.Id);
    json.Key("kind").String(KindName(probe.Kind));
    json.Key("name").String(probe.Name);
    json.Key("subject").String(item.Subject);
    json.Key("set").String(item.Set);
    json.Key("now").String(item.Now);
    json.Key("run").Number(static_cast<int64_t>(item.Run));
    json.EndObject();
  }
  json.EndArray();
  json.Key("count").Number(static_cast<int64_t>(drift.size()));
  json.EndObject();
  return json.Text() + "\n";
}

std::string DriftText(const TCliCatalogue& catalogue, const std::vector<TDriftItem>& drift) {
  std::string text;
  for (const auto& item : drift) {
    text += PadRight(catalogue.Probes()[item.Probe].Id, 40) + EscapeControls(item.Subject) +
            ": Stillmark set " + EscapeControls(item.Set) + ", now " + EscapeControls(item.Now) +
            "\n";
  }
  text += drift.empty() ? "drift: nothing Stillmark switched off was switched back on\n"
                        : "drift: " + std::to_string(drift.size()) +
                              (drift.size() == 1 ? " setting was" : " settings were") +
                              " switched back on since Stillmark switched them off\n";
  return text;
}

}  // namespace

int RunDrift(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
             ICliHost& host) {
  std::vector<TDriftItem> drift;
  if (!ReadDrift(catalogue, platform, host, drift)) return CliExit::SomeFailed;
  const int exitCode = drift.empty() ? CliExit::Done : CliExit::SomeFailed;
  return WriteOutOrFail(
      host, options.Json ? DriftJson(catalogue, drift) : DriftText(catalogue, drift), exitCode);
}

TDriftedSelection SelectDrifted(TCliCatalogue& catalogue, IPlatform& platform, ICliHost& host) {
  TDriftedSelection selection;
  std::vector<TDriftItem> drift;
  if (!ReadDrift(catalogue, platform, host, drift)) {
    selection.Failed = true;
    return selection;
  }
  std::vector<bool> chosen(catalogue.Probes().size(), false);
  for (const auto& item : drift) {
    // A hive no person uses (SYSTEM's, when the kept task runs before anyone signs in) gets no
    // per-user values from a mend, whatever an earlier run wrote there.
    if (item.Address.Kind == TJournalKind::Value && IsServiceAccountSid(item.Address.User)) {
      continue;
    }
    chosen[item.Probe] = true;
    if (item.Address.Kind == TJournalKind::Value) {
      selection.Values.insert(JournalSubject(item.Address));
    }
  }
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i]) selection.Probes.push_back(&catalogue.Probes()[i]);
  }
  return selection;
}
