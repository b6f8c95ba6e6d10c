// Scheduled-task probes: a task of the Task Scheduler whose Enabled flag is its state. A
// disabled task counts as patched; patching disables it, unpatching enables it. Tasks are
// grouped by scheduler folder, one TTaskSchedulerPatcher per folder.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/TaskScheduler.h"
#include "probes/UntTypes.h"

enum TTaskSchedulerStatus : uint8_t {
  tssUnknown,  // the task or its folder was not found
  tssEnabled,
  tssDisabled,
};

class TTaskSchedulerPatcher;

class TTaskSchedulerItem {
 public:
  TTaskSchedulerItem(std::wstring AName, TTaskSchedulerPatcher* AOwner);
  virtual ~TTaskSchedulerItem() = default;
  TTaskSchedulerItem(const TTaskSchedulerItem&) = delete;
  TTaskSchedulerItem& operator=(const TTaskSchedulerItem&) = delete;

  TTaskSchedulerPatcher* Owner() const { return FOwner; }
  const std::wstring& Description() const { return FDescription; }
  void SetDescription(std::wstring value) { FDescription = std::move(value); }
  // The status the folder's RenderItems read, not asked again; raises what that read raised.
  TTaskSchedulerStatus ListedStatus() const;
  // As the scheduler spells it.
  const std::wstring& Name() const { return FName; }

  // Read from the scheduler at every call, in a session of its own or in the run's. Raises
  // EOSError when the scheduler cannot be reached or the task cannot be read.
  TTaskSchedulerStatus Status() const;
  TTaskSchedulerStatus Status(ITaskSchedulerSession& ASession) const;
  // Disables (pmPatch) or enables (pmUnpatch) the task when it is in the opposite state; false
  // when it is not found or already there. Raises EOSError when the flag cannot be written.
  bool Apply(TPatchMode APatchMode) const;
  bool Apply(TPatchMode APatchMode, ITaskSchedulerSession& ASession) const;

  // The item's task, asked of its folder by name; null when the folder or the task is not
  // there. Valid until the session opens a folder again: one step reads, changes and reads back
  // through it.
  IScheduledTask* FindTask(ITaskSchedulerSession& ASession) const;
  // The status of a task found (null: not found), read from the scheduler now.
  static TTaskSchedulerStatus StatusOf(IScheduledTask* ATask);
  // Apply on a task found, whose status was just read from it.
  static bool ApplyTo(IScheduledTask& ATask, TTaskSchedulerStatus AStatus, TPatchMode APatchMode);

 private:
  friend class TTaskSchedulerPatcher;

  TTaskSchedulerPatcher* FOwner;
  std::wstring FDescription;
  std::wstring FName;
  TTaskSchedulerStatus FListedStatus = tssUnknown;
  std::exception_ptr FListedError;
};

class TTaskSchedulerPatcher {
 public:
  TTaskSchedulerPatcher(ITaskScheduler& scheduler, std::wstring APath);
  virtual ~TTaskSchedulerPatcher() = default;
  TTaskSchedulerPatcher(const TTaskSchedulerPatcher&) = delete;
  TTaskSchedulerPatcher& operator=(const TTaskSchedulerPatcher&) = delete;

  // From the scheduler's root, with a leading backslash.
  const std::wstring& Path() const { return FPath; }
  // The wanted task names, in the order added.
  const std::vector<std::wstring>& Names() const { return FNames; }
  // One item per task of the folder whose name is wanted; rebuilt by each RenderItems.
  const std::vector<std::unique_ptr<TTaskSchedulerItem>>& Items() const { return FItems; }
  ITaskScheduler& Scheduler() const { return FScheduler; }

  // Appends a wanted name; duplicates are kept.
  void Add(std::wstring AName);
  // Frees the items and makes one for every task of the folder (hidden ones included) whose name
  // is wanted, without regard to letter case, in a session of its own or in the run's. A missing
  // folder gives no items and no error; other scheduler failures raise EOSError and leave the
  // list empty.
  void RenderItems();
  void RenderItems(ITaskSchedulerSession& ASession);

 private:
  bool IsWanted(const std::wstring& name) const;

  ITaskScheduler& FScheduler;
  std::wstring FPath;
  std::vector<std::wstring> FNames;
  std::vector<std::unique_ptr<TTaskSchedulerItem>> FItems;
};

using TTaskSchedulerPatcherList = std::vector<std::unique_ptr<TTaskSchedulerPatcher>>;
