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

 private:
  std::map<std::wstring, std::vector<TTask>> FFolders;  // by upper-cased path
};

// The factory TWin32TaskScheduler takes: a new stand-in service, or the world's CreateResult.
long CreateStandInService(TStandInWorld& world, ITaskService** service);
