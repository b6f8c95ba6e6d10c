// The in-memory machine's Task Scheduler: folders of tasks (paths and names matched without
// regard to letter case, as the scheduler does), fault injection and a count of every call.
// A session reads a folder's tasks when it asks for the collection, as the real one does, so a
// task deleted later is still in that collection but can no longer be changed. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/TaskScheduler.h"
#include "platform/WinErrors.h"

class TMemoryTaskScheduler : public ITaskScheduler {
 public:
  std::unique_ptr<ITaskSchedulerSession> Connect() override;

  void AddFolder(std::wstring_view folder);
  // Adds the task (and its folder), or replaces its state and description.
  void AddTask(std::wstring_view folder, std::wstring_view name, bool enabled = true,
               std::wstring_view description = {});
  void RemoveTask(std::wstring_view folder, std::wstring_view name);
  // Empty when there is no such task.
  std::optional<bool> EnabledOf(std::wstring_view folder, std::wstring_view name) const;
  bool HasFolder(std::wstring_view folder) const;
  // What the scheduler tells of a task's last run (empty lastRun: never run); unknown, when not
  // empty, says why it tells nothing. The task must exist.
  void SetLastRun(std::wstring_view folder, std::wstring_view name, std::string lastRun,
                  uint32_t result, std::string unknown = {});

  // Faults, as HRESULTs; 0 removes one.
  void FailCreate(uint32_t code = HResult::ClassNotRegistered);
  void FailConnect(uint32_t code = HResult::AccessDenied);
  void FailGetTasks(std::wstring_view folder, uint32_t code = HResult::AccessDenied);
  void FailSetEnabled(std::wstring_view folder, std::wstring_view name,
                      uint32_t code = HResult::AccessDenied);
  void FailRegister(uint32_t code = HResult::AccessDenied);
  void ClearFaults();

  // How often each call was made ("CoCreateInstance", "Connect", "GetFolder", "GetTasks",
  // "GetTask", "get_Count", "get_Item", "get_Name", "get_Definition", "get_Enabled",
  // "put_Enabled", "RegisterTask", "DeleteTask"), all together, and the sessions still open.
  // "Connect" counts the scheduler connections.
  size_t Calls(const std::string& call) const;
  size_t TotalCalls() const;
  void ClearCalls();
  size_t OpenSessions() const;

 private:
  class TSession;
  class TTask;
  struct TTaskEntry {
    std::wstring Name;
    bool Enabled = true;
    std::wstring Description;
    uint32_t SetEnabledFault = 0;
    TRegisteredTask Registered;  // a task registered through a session: its definition
  };
  struct TFolder {
    std::vector<TTaskEntry> Tasks;
    uint32_t GetTasksFault = 0;
  };

  void CountLocked(const std::string& call) { ++FCalls[call]; }
  TFolder* FolderLocked(std::wstring_view folder);
  TTaskEntry* TaskLocked(std::wstring_view folder, std::wstring_view name);

  mutable std::mutex FLock;
  std::map<std::wstring, TFolder> FFolders;  // by upper-cased path without trailing backslash
  uint32_t FCreateFault = 0;
  uint32_t FConnectFault = 0;
  uint32_t FRegisterFault = 0;
  std::map<std::string, size_t> FCalls;
  size_t FOpenSessions = 0;
};
