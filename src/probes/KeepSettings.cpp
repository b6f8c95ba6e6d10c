#include "KeepSettings.h"

#include <cstdio>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

std::unique_ptr<ITaskSchedulerSession> Scheduler(IPlatform& platform) {
  return platform.TaskScheduler().Connect();
}

IProgramFiles& FilesOf(IPlatform& platform) {
  IProgramFiles* files = platform.ProgramFiles();
  if (!files) throw EKeepRefused("this system has no program folder for the task to run from");
  return *files;
}

std::string ResultWords(uint32_t result) {
  // The scheduler's own codes for a task that has not run or still runs.
  if (result == 0x00041303) return "has not run yet";
  if (result == 0x00041301) return "still running";
  if (result == 0) return "0 (success)";
  char code[32];
  if (result > 0xFFFF) {
    std::snprintf(code, sizeof(code), "0x%08X", static_cast<unsigned>(result));
  } else {
    std::snprintf(code, sizeof(code), "%u", static_cast<unsigned>(result));
  }
  return std::string(code) + " (failed)";
}

}  // namespace

TKeepPlace KeepPlace(IProgramFiles& files) {
  TKeepPlace place;
  place.Folder = files.ProgramFilesFolder() + L"\\Stillmark";
  place.Program = place.Folder + L"\\" + kKeepProgramName;
  place.Source = files.RunningProgramFolder() + L"\\" + kKeepProgramName;
  return place;
}

TTaskDefinition KeepTaskDefinition(const std::wstring& program) {
  TTaskDefinition definition;
  definition.Author = L"Stillmark";
  definition.Description =
      L"Switches off again what Windows switched back on since Stillmark switched it off.";
  definition.UserId = kSystemSid;
  definition.AtStartup = true;
  definition.DailyStart = L"2026-01-01T03:00:00";
  definition.Command = program;
  definition.Arguments = kKeepArguments;
  return definition;
}

std::string KeepPathProblem(IProgramFiles& files, const std::wstring& path) {
  const std::string problem = PathProblem(files.Examine(path));
  return problem.empty() ? problem : ToUtf8(path) + " is not safe to run as SYSTEM: " + problem;
}

void KeepOn(IPlatform& platform) {
  IProgramFiles& files = FilesOf(platform);
  const TKeepPlace place = KeepPlace(files);
  // A folder someone made there beforehand is refused, not taken over.
  files.CreateSafeFolder(place.Folder);
  if (std::string problem = KeepPathProblem(files, place.Folder); !problem.empty()) {
    throw EKeepRefused(problem);
  }
  if (!SameTextAscii(place.Source, place.Program)) {
    if (!files.Examine(place.Source).Exists) {
      throw EKeepRefused("there is no " + ToUtf8(place.Source) + " to copy");
    }
    // A copy keeps the list of the file it replaces, and a link would be written through.
    if (std::string problem = KeepPathProblem(files, place.Program); !problem.empty()) {
      throw EKeepRefused(problem);
    }
    files.CopyOver(place.Source, place.Program);
  }
  if (std::string problem = KeepPathProblem(files, place.Program); !problem.empty()) {
    throw EKeepRefused(problem);
  }
  Scheduler(platform)->RegisterTask(kKeepTaskFolder, kKeepTaskName,
                                    KeepTaskDefinition(place.Program));
}

TKeepOffOutcome KeepOff(IPlatform& platform) {
  TKeepOffOutcome outcome;
  outcome.TaskRemoved = Scheduler(platform)->DeleteTask(kKeepTaskFolder, kKeepTaskName);
  IProgramFiles* files = platform.ProgramFiles();
  if (!files) return outcome;
  const TKeepPlace place = KeepPlace(*files);
  // A folder redirected elsewhere would have us delete a file we never made.
  if (std::string problem = KeepPathProblem(*files, place.Folder); !problem.empty()) {
    outcome.LeftBehind = problem;
    return outcome;
  }
  try {
    outcome.CopyRemoved = files->Remove(place.Program);
  } catch (const EOSError& error) {
    outcome.LeftBehind = ToUtf8(place.Program) + " could not be deleted: " + error.what();
    return outcome;
  }
  files->RemoveEmptyFolder(place.Folder);
  return outcome;
}

TKeepStatus ReadKeepStatus(IPlatform& platform) {
  TKeepStatus status;
  status.Task = Scheduler(platform)->ReadTask(kKeepTaskFolder, kKeepTaskName);
  IProgramFiles* files = platform.ProgramFiles();
  if (files) {
    const TKeepPlace place = KeepPlace(*files);
    status.Program = place.Program;
    status.ProgramPresent = files->Examine(place.Program).Exists;
  }
  if (!status.Task) return status;
  const std::wstring& runs = status.Task->Definition.Command;
  if (runs.empty()) {
    // The scheduler keeps the task but does not tell what it runs (Wine's does so): nothing to
    // judge it by.
  } else if (!status.Program.empty() && !SameTextAscii(runs, status.Program)) {
    status.Problem = "the task runs " + ToUtf8(runs) + ", not " + ToUtf8(status.Program) +
                     " (turn keep off and on again)";
  } else if (!status.ProgramPresent) {
    status.Problem = ToUtf8(status.Program) + " is missing (turn keep off and on again)";
  } else if (files) {
    const size_t slash = runs.find_last_of(L'\\');
    for (const std::wstring& path : {runs.substr(0, slash), runs}) {
      if (std::string problem = KeepPathProblem(*files, path); !problem.empty()) {
        status.Problem = problem;
        break;
      }
    }
  }
  return status;
}

bool KeepTaskExists(IPlatform& platform) {
  try {
    return Scheduler(platform)->ReadTask(kKeepTaskFolder, kKeepTaskName).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

std::string KeepStatusText(const TKeepStatus& status) {
  const std::string task = ToUtf8(std::wstring(kKeepTaskFolder) + L"\\" + kKeepTaskName);
  if (!status.Task) return "keep: off (no scheduled task " + task + ")\n";
  const TTaskDefinition& definition = status.Task->Definition;
  std::string text =
      "keep: on (scheduled task " + task + (status.Task->Enabled ? "" : ", disabled") + ")\n";
  if (definition.Command.empty()) {
    text += "runs: not told by the scheduler\n";
  } else {
    text += "runs: \"" + ToUtf8(definition.Command) + "\" " + ToUtf8(definition.Arguments);
    text += definition.UserId == kSystemSid ? " as SYSTEM" : " as " + ToUtf8(definition.UserId);
    std::string when;
    if (definition.AtStartup) when = " at start-up";
    if (!definition.DailyStart.empty()) {
      const size_t t = definition.DailyStart.find(L'T');
      when +=
          std::string(when.empty() ? "" : " and") + " daily" +
          (t == std::wstring::npos ? "" : " at " + ToUtf8(definition.DailyStart.substr(t + 1, 5)));
    }
    text += when + "\n";
  }
  if (!status.Task->RunUnknown.empty()) {
    text += "last run: not told (" + status.Task->RunUnknown + ")\n";
  } else if (status.Task->LastRun.empty()) {
    text += "last run: never\n";
  } else {
    text += "last run: " + status.Task->LastRun + ", result " +
            ResultWords(status.Task->LastResult) + "\n";
  }
  text +=
      "per-user values: mended for the user signed in at the console when the task runs, as far "
      "as that account's fix is in the journal; never written into SYSTEM's own hive\n";
  if (!status.Problem.empty()) text += "warning: " + status.Problem + "\n";
  return text;
}
