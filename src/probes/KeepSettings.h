// Keeping settings after Windows updates: a copy of stillmark-cli.exe in a folder under Program
// Files that only SYSTEM and Administrators may write, run by one scheduled task as SYSTEM at
// start-up and once a day with `fix --drifted --quiet`, so that what Windows switched back on is
// switched off again (and only that: what Stillmark itself switched back on is not drift). The
// command line's `keep` and the program's menu item both go through here.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/Platform.h"

inline constexpr wchar_t kKeepTaskFolder[] = L"\\Stillmark";
inline constexpr wchar_t kKeepTaskName[] = L"Keep settings";
inline constexpr wchar_t kKeepArguments[] = L"fix --drifted --quiet";
inline constexpr wchar_t kKeepProgramName[] = L"stillmark-cli.exe";
inline constexpr wchar_t kSystemSid[] = L"S-1-5-18";

// A folder or file refused for the task, or a platform that has no program folder.
class EKeepRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the copy the task runs lives.
struct TKeepPlace {
  std::wstring Folder;   // "C:\Program Files\Stillmark"
  std::wstring Program;  // "C:\Program Files\Stillmark\stillmark-cli.exe"
  std::wstring Source;   // the stillmark-cli.exe beside the running program
};
TKeepPlace KeepPlace(IProgramFiles& files);

// The task: the copy with `fix --drifted --quiet`, as SYSTEM, at start-up and daily at 03:00.
TTaskDefinition KeepTaskDefinition(const std::wstring& program);

// Why a program there may not be run by the task, naming the path; empty when it may.
std::string KeepPathProblem(IProgramFiles& files, const std::wstring& path);

// Copies the program and registers the task (replacing one registered before). Raises
// EKeepRefused for a folder or file that others could write, own or redirect, and EOSError when
// the system refuses; what it made before a failure of the task's registration is left for
// KeepOff.
void KeepOn(IPlatform& platform);

struct TKeepOffOutcome {
  bool TaskRemoved = false;
  bool CopyRemoved = false;
  // Why the copy or its folder was left where it is; empty when nothing was left.
  std::string LeftBehind;
};
// Removes the task and the copy (and the folder when it is left empty). Raises EOSError when the
// scheduler refuses.
TKeepOffOutcome KeepOff(IPlatform& platform);

struct TKeepStatus {
  std::optional<TRegisteredTask> Task;  // empty: keep is off
  std::wstring Program;                 // where the copy belongs
  bool ProgramPresent = false;
  // A fault with what the task runs (another program, a folder others can write); empty: none.
  std::string Problem;
};
TKeepStatus ReadKeepStatus(IPlatform& platform);
// Whether the task is registered; false when the scheduler cannot be asked.
bool KeepTaskExists(IPlatform& platform);

// The lines `keep status` prints.
std::string KeepStatusText(const TKeepStatus& status);
