#include "CliRun.h"

#include <algorithm>
#include <cstdio>

#include "cli/CliAllUsers.h"
#include "cli/CliArguments.h"
#include "cli/CliCatalogue.h"
#include "cli/CliCommands.h"
#include "cli/CliDrift.h"
#include "cli/CliExplain.h"
#include "cli/JsonWriter.h"
#include "cli/RegFile.h"
#include "platform/ChangeJournal.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "probes/ProbeHonour.h"

namespace {

int UsageError(ICliHost& host, const std::string& error) {
  host.WriteErr("stillmark-cli: " + EscapeControls(error) +
                "\nRun 'stillmark-cli --help' for the commands and " + "identifiers.\n");
  return CliExit::BadUsage;
}

int WriteHelp(const TCliCatalogue& catalogue, ICliHost& host) {
  std::string text = UsageText();
  for (const auto& probe : catalogue.Probes()) {
    text += "  " + probe.Id;
    if (probe.Optional) text += "  (optional)";
    if (probe.Kind == TProbeKind::Registry) text += "  " + ToUtf8(probe.Name);
    text += "\n";
  }
  return WriteOutOrFail(host, text, CliExit::Done);
}

// Every identifier must name a probe (and, for export, a registry probe) before anything is
// touched; all the bad ones are named.
bool CheckIds(const TCliOptions& options, const TCliCatalogue& catalogue, ICliHost& host) {
  bool good = true;
  for (const auto& id : options.Ids) {
    const TCliProbe* probe = catalogue.Find(id);
    if (!probe) {
      host.WriteErr("stillmark-cli: unknown identifier '" + EscapeControls(id) + "'\n");
      good = false;
    } else if (options.Command == TCliCommand::Export && probe->Kind != TProbeKind::Registry) {
      host.WriteErr("stillmark-cli: '" + EscapeControls(id) +
                    "' is not a registry probe: only registry probes can be exported\n");
      good = false;
    }
  }
  if (!good) {
    host.WriteErr("Run 'stillmark-cli --help' for the commands and identifiers.\n");
  }
  return good;
}

bool NeedsElevation(const TCliOptions& options) {
  // The hives of users who are not signed in are loaded for the run, which takes an
  // administrator; an exported file only names the accounts.
  if (options.User == TCliUser::All && options.Command != TCliCommand::Export &&
      options.Command != TCliCommand::History && options.Command != TCliCommand::Help) {
    return true;
  }
  switch (options.Command) {
    case TCliCommand::List:
      return false;
    case TCliCommand::Fix:
    case TCliCommand::Unfix:
      return !options.DryRun;
    case TCliCommand::RestorePoint:
      return true;
    case TCliCommand::Keep:
      return options.Keep != TKeepAction::Status;
    case TCliCommand::Undo:
      return !options.DryRun;
    case TCliCommand::History:
    case TCliCommand::Drift:
    case TCliCommand::Help:
    case TCliCommand::Export:
    case TCliCommand::Explain:
      break;
  }
  return false;
}

// Points the run's per-user values at the account --user names, before anything is read. An
// account given by its SID must have its hive loaded: nothing is written into a hive that is not
// there.
int ChooseUserHive(const TCliOptions& options, IPlatform& platform, ICliHost& host) {
  const TSessionUsers users = platform.SessionUsers();
  switch (options.User) {
    case TCliUser::Default:
    case TCliUser::All:  // each account in turn; the interactive user's hive between them
      platform.SetUserHive(InteractiveUserHive(users));
      break;
    case TCliUser::Current:
      platform.SetUserHive({});
      break;
    case TCliUser::Interactive:
      if (users.Interactive.empty()) {
        host.WriteErr(
            "stillmark-cli: --user interactive: no one is signed in at this session (there is no "
            "desktop shell, and no session user can be asked); nothing was read or changed\n");
        return CliExit::SomeFailed;
      }
      platform.SetUserHive(users.Interactive);
      break;
    case TCliUser::Sid: {
      TRegKey hive;
      const uint32_t rc = OpenRegKey(platform.Registry(), TRegistryRoot::Users, options.UserSid,
                                     RegAccess::ExistenceTest | RegAccess::Wow64_64Key, hive);
      if (rc != WinError::Success) {
        const std::string why = rc == WinError::FileNotFound
                                    ? "is not loaded (the account is not signed in, or there is "
                                      "no such account)"
                                    : "cannot be opened: " + WinErrorText(rc);
        host.WriteErr("stillmark-cli: the hive of the account " + ToUtf8(options.UserSid) +
                      " (HKEY_USERS\\" + ToUtf8(options.UserSid) + ") " + why +
                      "; nothing was read or changed\n");
        return CliExit::SomeFailed;
      }
      platform.SetUserHive(options.UserSid);
      break;
    }
  }
  return CliExit::Done;
}

// Where an exported file puts the per-user values: HKEY_CURRENT_USER of whoever imports it, unless
// an account is named.
std::wstring ExportUserRoot(const TCliOptions& options, IPlatform& platform) {
  if (options.User == TCliUser::Sid) return L"HKEY_USERS\\" + options.UserSid;
  if (options.User == TCliUser::Interactive) {
    return L"HKEY_USERS\\" + platform.SessionUsers().Interactive;
  }
  return L"HKEY_CURRENT_USER";
}

// The accounts of an exported file for every user, each under HKEY_USERS\<SID>: a file applies to
// an account whose hive is loaded when it is imported. The default profile has no such key.
bool ExportSections(IPlatform& platform, std::vector<TRegUserSection>& sections, ICliHost& host) {
  std::vector<TUserTarget> targets;
  if (!ListEveryUser(platform, targets, host)) return false;
  for (const auto& target : targets) {
    const std::wstring who = FromUtf8(UserWords(target));
    if (target.DefaultProfile()) {
      sections.push_back({{},
                          who + L": not written, a .reg file cannot reach a hive that is "
                                L"not loaded (use stillmark-cli fix --user all)"});
    } else if (!target.Problem.empty()) {
      sections.push_back({{}, who + L": not written, " + FromUtf8(target.Problem)});
    } else {
      sections.push_back({L"HKEY_USERS\\" + target.User, who});
    }
  }
  return true;
}

int RunExport(const TCliOptions& options, const TCliCatalogue& catalogue, IPlatform& platform,
              ICliHost& host) {
  std::vector<const TCliProbe*> probes;
  if (options.All) {
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      if (probe.Optional && !options.IncludeOptional) continue;
      probes.push_back(&probe);
    }
  } else {
    for (const auto& id : options.Ids) probes.push_back(catalogue.Find(id));
  }
  std::wstring text;
  if (options.User == TCliUser::All) {
    std::vector<TRegUserSection> sections;
    if (!ExportSections(platform, sections, host)) return CliExit::SomeFailed;
    text = RegFileTextForUsers(probes, sections);
  } else {
    text = RegFileText(probes, ExportUserRoot(options, platform));
  }
  const std::vector<uint8_t> bytes = RegFileBytes(text);
  std::string error;
  if (!options.Output) {
    if (host.WriteOutDocument(text, bytes, error)) return CliExit::Done;
    host.WriteErr("stillmark-cli: the file could not be written to standard output: " + error +
                  "\n");
    return CliExit::SomeFailed;
  }
  if (!host.SaveFile(*options.Output, bytes, error)) {
    host.WriteErr("stillmark-cli: " + error + "\n");
    return CliExit::SomeFailed;
  }
  return CliExit::Done;
}

int RunRestorePoint(const TCliOptions& options, IPlatform& platform, ICliHost& host) {
  IRegionalClock& clock = platform.Clock();
  const std::wstring asked =
      options.Description ? *options.Description : RestorePointDescription(clock.Now(), clock);
  const std::wstring description = FitRestorePointDescription(asked);
  const bool cut = description.size() != asked.size();
  if (cut) {
    host.WriteErr("stillmark-cli: the description was cut to the " +
                  std::to_string(kRestorePointDescriptionLimit) +
                  " characters System Restore keeps\n");
  }
  const TRestorePointOutcome outcome = MakeRestorePoint(platform.SystemRestore(), description);
  const int exitCode = outcome.Succeeded ? CliExit::Done : CliExit::SomeFailed;
  int result = exitCode;
  if (options.Json) {
    TJsonWriter json;
    json.BeginObject().Key("command").String("restore-point");
    json.Key("description").String(description);
    json.Key("descriptionCut").Bool(cut);
    json.Key("created").Bool(outcome.Succeeded);
    json.Key("skipped").Bool(outcome.Skipped);
    if (!outcome.Succeeded) json.Key("error").String(outcome.Text());
    json.EndObject();
    result = WriteOutOrFail(host, json.Text() + "\n", exitCode);
  } else if (outcome.Succeeded) {
    result = WriteOutOrFail(
        host, "Restore point created: " + EscapeControls(ToUtf8(description)) + "\n", exitCode);
  }
  if (outcome.Succeeded) return result;
  host.WriteErr("stillmark-cli: the restore point was not created: " + outcome.Text() + "\n");
  return CliExit::SomeFailed;
}

}  // namespace

void WriteHonourMembers(TJsonWriter& json, std::string_view probeId,
                        const TSystemEdition& edition) {
  const auto reason = NotHonouredReason(probeId, edition);
  json.Key("honoured").Bool(!reason);
  json.Key("whyNotHonoured");
  if (reason) {
    json.String(*reason);
  } else {
    json.Null();
  }
}

std::string PadRight(std::string text, size_t width) {
  text += ' ';
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string EscapeControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char escape[8];
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof(escape), "\\x%02X", c);
      out += escape;
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // The C1 controls, U+0080 to U+009F, which some terminals obey.
      std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned char>(utf8[++i]));
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int WriteOutOrFail(ICliHost& host, std::string_view text, int exitCode) {
  std::string error;
  if (host.WriteOut(text, error)) return exitCode;
  host.WriteErr("stillmark-cli: the report could not be written to standard output: " + error +
                "\n");
  return CliExit::SomeFailed;
}

namespace {

// The command as the journal's run entry names it.
std::string CommandText(const std::vector<std::wstring>& args) {
  std::string text = "stillmark-cli";
  for (const auto& arg : args) {
    const std::string utf8 = ToUtf8(arg);
    const bool quote = utf8.empty() || utf8.find_first_of(" \t\"") != std::string::npos;
    text += quote ? " \"" + utf8 + "\"" : " " + utf8;
  }
  return text;
}

bool ChangesSystem(const TCliOptions& options) {
  return (options.Command == TCliCommand::Fix || options.Command == TCliCommand::Unfix ||
          options.Command == TCliCommand::Undo) &&
         !options.DryRun;
}

}  // namespace

namespace {

// The command on the accounts the run reaches.
int RunCommand(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
               ICliHost& host, const std::vector<TUserTarget>& users) {
  const bool allUsers = options.User == TCliUser::All;
  switch (options.Command) {
    case TCliCommand::History:
      return RunHistory(options, platform, host);
    case TCliCommand::Undo: {
      const int undone = RunUndoCommand(options, platform, host);
      return allUsers ? std::max(undone, TellUnreachedUsers(users, host)) : undone;
    }
    case TCliCommand::List:
    case TCliCommand::Fix:
    case TCliCommand::Unfix:
    case TCliCommand::Explain: {
      const TUserCommand command = [&](const TCliOptions& part, ICliHost& to) {
        if (part.Command == TCliCommand::List) return RunList(part, catalogue, platform, to);
        if (part.Command == TCliCommand::Explain) return RunExplain(part, catalogue, platform, to);
        return RunFixOrUnfix(part, catalogue, platform, to);
      };
      return allUsers ? RunForEveryUser(options, platform, host, users, command)
                      : command(options, host);
    }
    case TCliCommand::Drift:
      return RunDrift(options, catalogue, platform, host);
    case TCliCommand::RestorePoint:
      return RunRestorePoint(options, platform, host);
    case TCliCommand::Export:
      return RunExport(options, catalogue, platform, host);
    case TCliCommand::Keep:
      return RunKeep(options, platform, host);
    case TCliCommand::Help:
      break;
  }
  return CliExit::Done;
}

}  // namespace

int RunCli(const std::vector<std::wstring>& args, IPlatform& platform, ICliHost& host) {
  const TParsedArguments parsed = ParseArguments(args);
  if (!parsed.Options) return UsageError(host, parsed.Error);
  const TCliOptions& options = *parsed.Options;

  if (options.Command == TCliCommand::Help) {
    return WriteHelp(TCliCatalogue(platform, false), host);
  }
  // The hives a run for every user loads are unloaded when the run ends, also when it throws;
  // declared first, so that they go last.
  TLoadedHives hives(platform);
  // Before the catalogue, whose names are translated as it is made.
  if (!options.Language.empty() && !host.LoadTranslation(options.Language)) {
    host.WriteErr("stillmark-cli: no " + options.Language +
                  " translation in this program; English "
                  "is shown\n");
  }
  // The command line reads without creating, always: its probes never create keys, and --no-create
  // is accepted for the scripts that still pass it.
  TCliCatalogue catalogue(platform, false);
  if (!CheckIds(options, catalogue, host)) return CliExit::BadUsage;
  if (const int chosen = ChooseUserHive(options, platform, host); chosen != CliExit::Done) {
    return chosen;
  }
  if (NeedsElevation(options) && !host.IsElevated()) {
    host.WriteErr(
        "stillmark-cli: this command changes the system and needs administrator rights; run it "
        "from an elevated prompt or as SYSTEM\n");
    return CliExit::NotElevated;
  }

  // A change is made only once it can be journalled: a journal that cannot be used stops the
  // command before anything is touched.
  TChangeJournal* journal = nullptr;
  if (ChangesSystem(options) && platform.ChangeJournal() &&
      !OpenCliJournal(platform, host, journal)) {
    return CliExit::SomeFailed;
  }
  // The run holds the journal until the command ends; while another run holds it, the command
  // waits a moment, then says so once and changes nothing.
  const TJournalRunScope run(journal, CommandText(args));
  if (!run.Error().empty()) {
    host.WriteErr("stillmark-cli: " + EscapeControls(run.Error()) + "\n");
    return CliExit::SomeFailed;
  }
  if (journal) {
    for (const auto& notice : journal->TakeNotices()) {
      host.WriteErr("stillmark-cli: " + EscapeControls(notice) + "\n");
    }
  }

  std::vector<TUserTarget> users;
  if (options.User == TCliUser::All && options.Command != TCliCommand::Export &&
      !ReachEveryUser(platform, hives, users, host)) {
    return CliExit::SomeFailed;
  }
  int result = RunCommand(options, catalogue, platform, host, users);
  for (const auto& failure : hives.UnloadAll()) {
    host.WriteErr("stillmark-cli: " + EscapeControls(failure) + "\n");
    result = std::max(result, static_cast<int>(CliExit::SomeFailed));
  }
  return result;
}
