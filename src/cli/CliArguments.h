// The command line of stillmark-cli, parsed into what to do. Every argument is data: nothing is
// passed to a shell or used as a format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TCliCommand : uint8_t {
  Help,
  List,
  Fix,
  Unfix,
  RestorePoint,
  Export,
  Explain,
  History,
  Undo,
  Drift,
  Keep
};

// keep on|off|status.
enum class TKeepAction : uint8_t { On, Off, Status };

// Whose per-user values a command reads and writes (--user).
enum class TCliUser : uint8_t {
  Default,      // the interactive user, or the process's own when no one is signed in
  Current,      // the process's own account
  Interactive,  // the user signed in at the process's session
  Sid,          // the account UserSid
  All           // every account with a profile, and the default profile
};

// Which probes a command goes through: a run for every user takes the machine's probes once and
// the per-user ones once per account.
enum class TProbeScope : uint8_t { Everything, MachineWide, PerUser };

struct TCliOptions {
  TCliCommand Command = TCliCommand::Help;
  bool Json = false;
  bool All = false;
  bool IncludeOptional = false;
  bool DryRun = false;
  bool NoCreate = false;
  std::vector<std::string> Ids;  // UTF-8, as given
  std::optional<std::wstring> Description;
  std::optional<std::wstring> Output;  // export: the file to write; standard output without it
  // undo: the run to undo (--run ID), or every original (--to-original); the last run without
  // either.
  std::optional<uint64_t> RunId;
  bool ToOriginal = false;
  bool Force = false;
  std::string Language;  // explain: the translation to show, empty for English
  // fix: exactly what was switched back on since Stillmark switched it off.
  bool Drifted = false;
  // fix: nothing on standard output (failures still go to standard error).
  bool Quiet = false;
  TKeepAction Keep = TKeepAction::Status;
  TCliUser User = TCliUser::Default;
  std::wstring UserSid;                         // with TCliUser::Sid, checked for its form
  TProbeScope Scope = TProbeScope::Everything;  // set by the run, not by an argument
};

struct TParsedArguments {
  std::optional<TCliOptions> Options;
  // A usage error, naming the argument at fault; empty when Options is set.
  std::string Error;
};

// Parses the arguments after the program name.
TParsedArguments ParseArguments(const std::vector<std::wstring>& args);

// The help text: the commands, the options, the exit codes; the identifiers are listed by the
// caller, which knows the catalogue.
std::string UsageText();
