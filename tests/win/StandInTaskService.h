// Stand-in Task Scheduler objects implementing the native interfaces (ITaskService and what it
// hands out) over a scheduler held in memory, so the Windows task code can be run against
// hidden tasks, letter case, missing folders, vanishing tasks and refused writes. Each object
// counts itself alive and notes a final release made outside a single-threaded apartment.
#pragma once

#include <taskschd.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct TStandInWorld {
  struct TTask {
    std::wstring Name;
    bool Enabled = true;
    bool Hidden = false;
    std::wstring Description;
    HRESULT PutEnabledResult = S_OK;
    // A task registered through the stand-in: its XML as given, and its last run.
    std::wstring Xml;
    DATE LastRunTime = 0;
    HRESULT LastRunResult = SCHED_S_TASK_HAS_NOT_RUN;  // what get_LastRunTime returns
    LONG LastTaskResult = SCHED_S_TASK_HAS_NOT_RUN;
  };

  void AddTask(const std::wstring& folder, const std::wstring& name, bool enabled = true,
               bool hidden = false, const std::wstring& description = L"",
               HRESULT putEnabledResult = S_OK);
  void AddFolder(const std::wstring& folder);
  void RemoveTask(const std::wstring& folder, const std::wstring& name);
  // Null when the folder or the task is not there.
  TTask* Find(const std::wstring& folder, const std::wstring& name);
  std::vector<TTask>* Folder(const std::wstring& folder);

  HRESULT CreateResult = S_OK;
  HRESULT ConnectResult = S_OK;
  int Connects = 0;
  int GetTaskCalls = 0;
  int Live = 0;
  int ReleasedOutsideSta = 0;
  LONG LastGetTasksFlags = -1;
  // How the last task was registered: the flags, the logon type and whether an account was given.
  LONG LastRegisterFlags = -1;
  TASK_LOGON_TYPE LastLogonType = TASK_LOGON_NONE;
  bool LastRegisterNamedAccount = false;
  HRESULT RegisterResult = S_OK;
  std::vector<std::wstring> FoldersCreated;
  bool HasFolder(const std::wstring& folder) { return Folder(folder) != nullptr; }
  void RemoveFolder(const std::wstring& folder);

 private:
  std::map<std::wstring, std::vector<TTask>> FFolders;  // by upper-cased path
};

// The factory TWin32TaskScheduler takes: a new stand-in service, or the world's CreateResult.
long CreateStandInService(TStandInWorld& world, ITaskService** service);
