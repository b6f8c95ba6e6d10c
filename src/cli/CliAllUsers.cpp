// `--user all`: the machine's probes once, the per-user ones once for each account with a profile
// and for the default profile, each account's report under its name.
#include "cli/CliAllUsers.h"

#include <algorithm>

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

// Standard output of one part of the run, kept to be put together with the others; errors go on
// to the real host naming the account.
class TSectionHost : public ICliHost {
 public:
  TSectionHost(ICliHost& host, std::string who) : FHost(host), FWho(std::move(who)) {}
  bool IsElevated() override { return FHost.IsElevated(); }
  bool WriteOut(std::string_view utf8, std::string&) override {
    Out += utf8;
    return true;
  }
  void WriteErr(std::string_view utf8) override {
    static constexpr std::string_view kPrefix = "stillmark-cli: ";
    if (FWho.empty() || utf8.substr(0, kPrefix.size()) != kPrefix) {
      FHost.WriteErr(utf8);
    } else {
      FHost.WriteErr(std::string(kPrefix) + FWho + ": " + std::string(utf8.substr(kPrefix.size())));
    }
  }
  bool WriteOutDocument(std::wstring_view, const std::vector<uint8_t>&,
                        std::string& error) override {
    error = "a document has no place in a report for every user";
    return false;
  }
  bool SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                std::string& error) override {
    return FHost.SaveFile(path, bytes, error);
  }
  bool LoadTranslation(std::string_view language) override {
    return FHost.LoadTranslation(language);
  }

  std::string Out;

 private:
  ICliHost& FHost;
  std::string FWho;
};

struct TSection {
  const TUserTarget* User = nullptr;  // none for the machine's probes
  std::string Out;
};

// Where the account's hive comes from.
const char* HiveWords(const TUserTarget& target) {
  if (target.DefaultProfile()) return "default-profile";
  if (!target.HiveFile.empty()) return "profile-folder";
  return target.Problem.empty() ? "signed-in" : "not-followed";
}

std::string ReportJson(const char* command, const std::vector<TSection>& sections,
                       const std::vector<TUserTarget>& targets) {
  TJsonWriter json;
  json.BeginObject().Key("command").String(command).Key("user").String("all");
  json.Key("machine").Document(sections.front().Out);
  json.Key("users").BeginArray();
  for (const auto& target : targets) {
    json.BeginObject();
    json.Key("sid");
    if (target.DefaultProfile()) {
      json.Null();
    } else {
      json.String(target.User);
    }
    json.Key("name");
    if (target.Name.empty()) {
      json.Null();
    } else {
      json.String(target.Name);
    }
    json.Key("hive").String(HiveWords(target));
    if (!target.HiveFile.empty()) json.Key("hiveFile").String(target.HiveFile);
    if (!target.Problem.empty()) json.Key("error").String(target.Problem);
    for (const auto& section : sections) {
      if (section.User == &target) json.Key("report").Document(section.Out);
    }
    json.EndObject();
  }
  json.EndArray().EndObject();
  return json.Text() + "\n";
}

std::string ReportText(const std::vector<TSection>& sections,
                       const std::vector<TUserTarget>& targets) {
  std::string text = "Machine-wide values and services:\n" + sections.front().Out;
  for (const auto& target : targets) {
    text += "\nPer-user values of " + EscapeControls(UserWords(target));
    if (!target.Problem.empty()) {
      text += ": NOT REACHED: " + EscapeControls(target.Problem) + "\n";
      continue;
    }
    text += ":\n";
    for (const auto& section : sections) {
      if (section.User == &target) text += section.Out;
    }
  }
  return text;
}

const char* CommandWord(TCliCommand command) {
  switch (command) {
    case TCliCommand::List:
      return "list";
    case TCliCommand::Fix:
      return "fix";
    case TCliCommand::Unfix:
      return "unfix";
    case TCliCommand::Explain:
      return "explain";
    default:
      break;
  }
  return "";
}

}  // namespace

bool ListEveryUser(IPlatform& platform, std::vector<TUserTarget>& targets, ICliHost& host) {
  IUserProfiles* profiles = platform.UserProfiles();
  if (!profiles) {
    host.WriteErr("stillmark-cli: --user all: this system lists no user profiles\n");
    return false;
  }
  try {
    IRegistry& registry = platform.Registry();
    targets = PlanUserTargets(profiles->ListProfiles(), [&](const std::wstring& sid) {
      return RegKeyExists(registry, TRegistryRoot::Users, sid, RegAccess::Wow64_64Key);
    });
  } catch (const EOSError& error) {
    host.WriteErr("stillmark-cli: --user all: the user profiles could not be listed: " +
                  EscapeControls(error.what()) + "; nothing was read or changed\n");
    return false;
  }
  for (auto& target : targets) {
    if (!target.DefaultProfile()) target.Name = profiles->AccountName(target.User);
  }
  return true;
}

bool ReachEveryUser(IPlatform& platform, TLoadedHives& hives, std::vector<TUserTarget>& targets,
                    ICliHost& host) {
  if (!ListEveryUser(platform, targets, host)) return false;
  for (auto& target : targets) {
    if (!target.Problem.empty() || target.HiveFile.empty()) continue;
    try {
      hives.Load(target.User, target.HiveFile);
    } catch (const EOSError& error) {
      target.Problem = std::string("its hive could not be loaded: ") + error.what();
    }
  }
  return true;
}

int TellUnreachedUsers(const std::vector<TUserTarget>& targets, ICliHost& host) {
  int result = CliExit::Done;
  for (const auto& target : targets) {
    if (target.Problem.empty()) continue;
    host.WriteErr("stillmark-cli: the per-user values of " + EscapeControls(UserWords(target)) +
                  " were not reached: " + EscapeControls(target.Problem) + "\n");
    result = CliExit::SomeFailed;
  }
  return result;
}

int RunForEveryUser(const TCliOptions& options, IPlatform& platform, ICliHost& host,
                    const std::vector<TUserTarget>& targets, const TUserCommand& command) {
  const std::wstring before = platform.Registry().CurrentUserSid();
  std::vector<TSection> sections;
  int result = CliExit::Done;
  const auto run = [&](const TUserTarget* user, TProbeScope scope) {
    TCliOptions part = options;
    part.Scope = scope;
    TSectionHost section(host, user ? UserWords(*user) : std::string());
    if (command(part, section) != CliExit::Done) result = CliExit::SomeFailed;
    sections.push_back({user, std::move(section.Out)});
  };
  run(nullptr, TProbeScope::MachineWide);
  try {
    for (const auto& target : targets) {
      if (!target.Problem.empty()) continue;
      platform.SetUserHive(target.User);
      run(&target, TProbeScope::PerUser);
    }
  } catch (...) {
    platform.SetUserHive(before);
    throw;
  }
  platform.SetUserHive(before);
  const char* word = CommandWord(options.Command);
  const std::string report =
      options.Json ? ReportJson(word, sections, targets) : ReportText(sections, targets);
  result = WriteOutOrFail(host, report, result);
  return std::max(result, TellUnreachedUsers(targets, host));
}
