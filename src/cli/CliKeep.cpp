// `keep on|off|status`: the scheduled task that mends drift at start-up and once a day.
#include "cli/CliCommands.h"
#include "platform/OsError.h"
#include "probes/KeepSettings.h"

int RunKeep(const TCliOptions& options, IPlatform& platform, ICliHost& host) {
  try {
    switch (options.Keep) {
      case TKeepAction::On: {
        KeepOn(platform);
        const TKeepStatus status = ReadKeepStatus(platform);
        return WriteOutOrFail(host, KeepStatusText(status), CliExit::Done);
      }
      case TKeepAction::Off: {
        const TKeepOffOutcome outcome = KeepOff(platform);
        std::string text = outcome.TaskRemoved ? "keep: off, the scheduled task was removed"
                                               : "keep: off, there was no scheduled task";
        text += outcome.CopyRemoved ? " and so was its copy of stillmark-cli.exe\n" : "\n";
        const int result = WriteOutOrFail(host, text, CliExit::Done);
        if (outcome.LeftBehind.empty()) return result;
        host.WriteErr(
            "stillmark-cli: keep off: left in place: " + EscapeControls(outcome.LeftBehind) + "\n");
        return CliExit::SomeFailed;
      }
      case TKeepAction::Status:
        return WriteOutOrFail(host, KeepStatusText(ReadKeepStatus(platform)), CliExit::Done);
    }
  } catch (const std::exception& error) {
    host.WriteErr("stillmark-cli: keep: " + EscapeControls(error.what()) + "\n");
  }
  return CliExit::SomeFailed;
}
