// The Task Scheduler seam: one connected scheduler per run (an enumeration, a Fix All, a command
// of the command line, or a single probe operation), with the folder, the task collection and the
// tasks it hands out. Nothing it hands out holds a state read earlier: every call asks the
// scheduler. Everything a session hands out belongs to the session and is released with it; the
// Windows session initialises COM on the calling thread when it is made and uninitialises it only
// after all of that was released. The errors raised carry the failing call's HRESULT as their code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TaskDefinition.h"

class IScheduledTask {
 public:
  virtual ~IScheduledTask() = default;
  // Each raises EOSError when the scheduler refuses.
  virtual std::wstring Name() = 0;
  // The description of the task's registration information.
  virtual std::wstring Description() = 0;
  virtual bool Enabled() = 0;
  virtual void SetEnabled(bool value) = 0;
};

class ITaskSchedulerSession {
 public:
  virtual ~ITaskSchedulerSession() = default;
  // Gets the folder by its path from the scheduler's root ("\Microsoft\Windows\Shell"); false
  // when that fails, typically because the folder does not exist. Ends the tasks and the
  // collection handed out before, so the next TaskCount reads the folder again; asking again for
  // the folder that is open keeps the folder itself (no new GetFolder).
  virtual bool OpenFolder(std::wstring_view path) = 0;
  // The number of tasks in the open folder, hidden tasks included; reads the collection at the
  // first call. Raises EOSError when it cannot be read.
  virtual long TaskCount() = 0;
  // Task 1 to TaskCount() of the collection; valid until the next OpenFolder.
  virtual IScheduledTask& Task(long index) = 0;
  // The task of the open folder by its name (the folder's GetTask), hidden or not, the name
  // matched without regard to letter case; null when the folder holds no such task. Valid until
  // the next OpenFolder. Raises EOSError when the scheduler refuses otherwise.
  virtual IScheduledTask* FindTask(std::wstring_view name) = 0;

  // Our own tasks, apart from the open folder (which they leave as it is). Each raises EOSError
  // when the scheduler refuses.
  // Registers the task, or replaces the one of that name, making the folder when it is missing.
  virtual void RegisterTask(std::wstring_view folder, std::wstring_view name,
                            const TTaskDefinition& definition) = 0;
  // Deletes the task, and its folder when that is left empty; false when there was no such task.
  virtual bool DeleteTask(std::wstring_view folder, std::wstring_view name) = 0;
  // The task as registered and its last run; empty when there is no such task or folder.
  virtual std::optional<TRegisteredTask> ReadTask(std::wstring_view folder,
                                                  std::wstring_view name) = 0;
};

class ITaskScheduler {
 public:
  virtual ~ITaskScheduler() = default;
  // Creates the scheduler object and connects to the local machine as the current user.
  // Raises EOSError when either fails.
  virtual std::unique_ptr<ITaskSchedulerSession> Connect() = 0;
};

// "task PATH\NAME" (or "task folder PATH" without a name), for messages.
std::string TaskSubject(std::wstring_view folder, std::wstring_view name = {});
