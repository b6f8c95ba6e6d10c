#include "CliArguments.h"

#include <string_view>

#include "platform/LanguageChoice.h"
#include "platform/TextConvert.h"
#include "platform/UserHive.h"

namespace {

// Which options each command takes.
struct TCommandRule {
  std::wstring_view Name;
  TCliCommand Command;
  bool TakesIds;
  std::vector<std::wstring_view> Options;
};

const std::vector<TCommandRule>& CommandRules() {
  static const std::vector<TCommandRule> rules = {
      {L"list", TCliCommand::List, false, {L"--json", L"--no-create", L"--user"}},
      {L"fix",
       TCliCommand::Fix,
       true,
       {L"--all", L"--drifted", L"--include-optional", L"--dry-run", L"--json", L"--quiet",
        L"--user"}},
      {L"unfix",
       TCliCommand::Unfix,
       true,
       {L"--all", L"--include-optional", L"--dry-run", L"--json", L"--user"}},
      {L"restore-point", TCliCommand::RestorePoint, false, {L"--description", L"--json"}},
      {L"explain", TCliCommand::Explain, true, {L"--all", L"--json", L"--user", L"--lang"}},
      {L"export",
       TCliCommand::Export,
       true,
       {L"--format", L"--all", L"--include-optional", L"--output", L"--user"}},
      {L"history", TCliCommand::History, false, {L"--json"}},
      {L"drift", TCliCommand::Drift, false, {L"--json", L"--user"}},
      {L"keep", TCliCommand::Keep, false, {}},
      {L"undo",
       TCliCommand::Undo,
       false,
       {L"--last", L"--run", L"--to-original", L"--dry-run", L"--force", L"--json", L"--user"}},
  };
  return rules;
}

bool IsHelp(std::wstring_view arg) { return arg == L"--help" || arg == L"-h" || arg == L"/?"; }

std::string Quoted(std::wstring_view arg) { return "'" + ToUtf8(arg) + "'"; }

TParsedArguments Fail(std::string error) { return {std::nullopt, std::move(error)}; }

// The value of --user; empty, or why it is refused.
std::string ParseUser(const std::wstring& value, TCliOptions& options) {
  if (value == L"current") {
    options.User = TCliUser::Current;
  } else if (value == L"interactive") {
    options.User = TCliUser::Interactive;
  } else if (value == L"all") {
    options.User = TCliUser::All;
  } else if (const std::string problem = SidFormProblem(value); problem.empty()) {
    options.User = TCliUser::Sid;
    options.UserSid = value;
  } else {
    return "option '--user' takes 'current', 'interactive', 'all' or an account's SID: " + problem;
  }
  return {};
}

}  // namespace

TParsedArguments ParseArguments(const std::vector<std::wstring>& args) {
  TCliOptions options;
  if (args.empty()) return Fail("no command given");
  for (const auto& arg : args) {
    if (IsHelp(arg)) return {options, {}};
  }
  const TCommandRule* rule = nullptr;
  for (const auto& candidate : CommandRules()) {
    if (candidate.Name == args[0]) rule = &candidate;
  }
  if (!rule) return Fail("unknown command " + Quoted(args[0]));
  options.Command = rule->Command;
  const std::string command = ToUtf8(rule->Name);

  bool formatGiven = false;
  int undoScopes = 0;
  size_t first = 1;
  if (options.Command == TCliCommand::Keep) {
    const std::wstring action = args.size() > 1 ? args[1] : L"";
    if (action == L"on") {
      options.Keep = TKeepAction::On;
    } else if (action == L"off") {
      options.Keep = TKeepAction::Off;
    } else if (action == L"status") {
      options.Keep = TKeepAction::Status;
    } else {
      return Fail(action.empty() ? "keep needs 'on', 'off' or 'status'"
                                 : "keep takes 'on', 'off' or 'status', not " + Quoted(action));
    }
    first = 2;
  }
  for (size_t i = first; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    if (arg.size() > 1 && arg[0] == L'-') {
      bool allowed = false;
      for (const auto option : rule->Options) allowed = allowed || option == arg;
      if (!allowed) return Fail("unknown option " + Quoted(arg) + " for " + command);
      if (arg == L"--json") options.Json = true;
      if (arg == L"--all") options.All = true;
      if (arg == L"--include-optional") options.IncludeOptional = true;
      if (arg == L"--dry-run") options.DryRun = true;
      if (arg == L"--no-create") options.NoCreate = true;
      if (arg == L"--force") options.Force = true;
      if (arg == L"--drifted") options.Drifted = true;
      if (arg == L"--quiet") options.Quiet = true;
      if (arg == L"--to-original") options.ToOriginal = true;
      if (arg == L"--last" || arg == L"--run" || arg == L"--to-original") ++undoScopes;
      if (arg == L"--run") {
        if (i + 1 >= args.size()) return Fail("option '--run' needs a run number");
        const std::wstring& value = args[++i];
        uint64_t id = 0;
        bool digits = !value.empty() && value.size() <= 18;
        for (const wchar_t c : value) {
          digits = digits && c >= L'0' && c <= L'9';
          if (digits) id = id * 10 + static_cast<uint64_t>(c - L'0');
        }
        if (!digits || id == 0)
          return Fail("option '--run' needs a run number, not " + Quoted(value));
        options.RunId = id;
      }
      if (arg == L"--user") {
        if (i + 1 >= args.size()) return Fail("option '--user' needs a value");
        if (std::string error = ParseUser(args[++i], options); !error.empty()) {
          return Fail(std::move(error));
        }
      }
      if (arg == L"--lang") {
        if (i + 1 >= args.size()) return Fail("option '--lang' needs a language");
        const std::wstring& value = args[++i];
        if (!SameTextAscii(value, L"en") && ShippedLanguageFor(ToUtf8(value)).empty()) {
          std::string known = "en";
          for (const auto language : ShippedLanguages()) known += ", " + std::string(language);
          return Fail("unknown language " + Quoted(value) + " (one of " + known + ")");
        }
        options.Language = ShippedLanguageFor(ToUtf8(value));
      }
      if (arg == L"--description" || arg == L"--format" || arg == L"--output") {
        if (i + 1 >= args.size()) return Fail("option " + Quoted(arg) + " needs a value");
        const std::wstring& value = args[++i];
        if (arg == L"--description") {
          if (value.empty()) return Fail("option '--description' needs a text that is not empty");
          options.Description = value;
        } else if (arg == L"--format") {
          if (value != L"reg") return Fail("unknown format " + Quoted(value) + " (only 'reg')");
          formatGiven = true;
        } else {
          if (value.empty()) return Fail("option '--output' needs a file name");
          options.Output = value;
        }
      }
      continue;
    }
    if (!rule->TakesIds) return Fail("unexpected argument " + Quoted(arg) + " for " + command);
    options.Ids.push_back(ToUtf8(arg));
  }
  // Drift is what Stillmark's own changes in one account's hive no longer hold.
  if ((options.Drifted || options.Command == TCliCommand::Drift) && options.User == TCliUser::All) {
    return Fail("drift looks at one account: give '--user' current, interactive or a SID");
  }
  if (options.Drifted && (options.All || !options.Ids.empty())) {
    return Fail("'--drifted' chooses the probes itself: give neither '--all' nor an identifier");
  }
  if (rule->TakesIds && !options.Drifted) {
    if (options.All && !options.Ids.empty()) {
      return Fail("'--all' and the identifier " + Quoted(FromUtf8(options.Ids[0])) +
                  " cannot be given together");
    }
    if (!options.All && options.Ids.empty()) {
      return Fail(command + " needs '--all' or at least one identifier");
    }
  }
  if (undoScopes > 1) return Fail("give only one of '--last', '--run' and '--to-original'");
  if (options.Command == TCliCommand::Export && !formatGiven) {
    return Fail("export needs '--format reg'");
  }
  return {options, {}};
}

std::string UsageText() {
  return R"(Usage: stillmark-cli COMMAND [OPTIONS]

Commands:
  list [--json] [--no-create]
      Every probe with its kind, group, optional mark and state read from the system.
      Reads create nothing and need no elevation; --no-create is accepted and does nothing.
      A registry value is patched only when it holds exactly its patched value; one that
      holds neither its default nor its patched value is shown as "other".
  fix   (--all | ID... | --drifted) [--include-optional] [--dry-run] [--json] [--quiet]
  unfix (--all | ID...) [--include-optional] [--dry-run] [--json]
      Switch probes off (fix) or back on (unfix). With --all, fix leaves the optional
      probes alone unless --include-optional is given; unfix rolls every probe back.
      Probes named by ID are always applied. Each registry value is decided in each
      view on its own; fix creates missing values, unfix leaves absent ones alone.
      --dry-run reports what would change and changes nothing. Every probe, and every
      value of a probe, is attempted even when another fails. fix --drifted switches off
      again exactly what drift lists, and nothing else; per-user values in the hive of
      SYSTEM (or another service account) are left out. --quiet prints nothing on
      standard output; failures still go to standard error.
  drift [--json]
      What was switched back on since Stillmark switched it off (a value, task or service
      whose last change by Stillmark was a fix, not an unfix or an undo): what Stillmark set
      and what is there now. Exits with 0 when there is none, 1 when there is some. Changes
      nothing.
  keep on|off|status
      on: copies this stillmark-cli.exe into "Program Files\Stillmark" (a folder only
      SYSTEM and Administrators may write; one that others can write or own, or a link, is
      refused) and registers the scheduled task \Stillmark\Keep settings, which runs that
      copy with "fix --drifted --quiet" as SYSTEM at start-up and daily at 03:00, each run
      journalled as a run of its own. off: removes the task and the copy. status: whether
      the task is there, what it runs, and its last run and result.
  restore-point [--description TEXT] [--json]
      Creates a System Restore point ("Stillmark " and the date and time by default;
      cut to the 255 characters System Restore keeps). Exits with 1 when Windows skipped
      it because another point was made in the last 24 hours.
  export --format reg (--all | ID...) [--include-optional] [--output FILE]
      Writes a .reg file that applies the patched values of registry probes (both views
      where Windows redirects the key), to FILE (replaced only once written whole) or to
      standard output.
  explain (--all | ID...) [--json] [--lang LANGUAGE]
      What each probe is, what switching it off costs, the values it changes (default
      and patched) and what the registry holds in each view now. Changes nothing.
      --json gives the same facts as an array with one object per probe. --lang gives the
      names and explanations in a language the program ships (de, fr, es, it, pt_BR, pl,
      nl, tr, ru, uk; en is the default); the labels stay English.
  history [--json]
      The runs in the change journal, newest last: number, time (UTC), program, account,
      command and how many changes each made. Every change Stillmark makes (fix, unfix,
      undo, and the program's own runs) is journalled before it is made.
  undo [--last | --run ID | --to-original] [--dry-run] [--force] [--json]
      Puts back the state before the last run (the default), before run ID, or before
      Stillmark first changed anything (--to-original): a value that was absent is deleted
      again, a key Stillmark created is removed when it is empty, a service gets its start
      type back, a task its enabled state. A value, service or task changed by someone
      else since is reported and left alone unless --force. Only the catalogue's values,
      keys, services and tasks are ever touched. --dry-run says what would be put back.
  --user current|interactive|all|SID   (list, fix, unfix, undo, drift, export, explain)
      Whose per-user (HKEY_CURRENT_USER) values the command reads and writes: the account
      the process runs as, the user signed in at this session (the owner of the desktop
      shell, or as SYSTEM the session's user), every account with a profile on this PC
      and the default profile new accounts start from (all), or the account whose SID is
      given (its hive must be loaded). Without it: the signed-in user, or the process's
      own account when no one is signed in. With all, the hive of a user who is not signed
      in is loaded for the run and unloaded after it; the report names the account of each
      per-user value, and an account whose hive cannot be loaded is reported and the run
      goes on (exit code 1); list, explain and undo then need elevation too. undo puts each
      value back in the account it was changed in; --user names the account of changes
      journalled before accounts were recorded. export writes per-user values under
      HKEY_USERS\SID with interactive, all (one section per account) or a SID, else under
      HKEY_CURRENT_USER.
  --help
      This text.

Exit codes: 0 every requested change made or already in place; 1 some failed, or the
restore point or the report could not be made; 2 bad usage; 3 not elevated (run from an
elevated prompt).

Identifiers (matched without regard to letter case):
)";
}
