#include "MemoryTaskScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

std::wstring FolderKey(std::wstring_view folder) {
  std::wstring key = UpperAscii(folder);
  while (key.size() > 1 && key.back() == L'\\') key.pop_back();
  return key;
}

}  // namespace

// A task of a session's collection: a name taken when the collection was read, looked up in
// the machine at each call.
class TMemoryTaskScheduler::TTask : public IScheduledTask {
 public:
  TTask(TMemoryTaskScheduler& owner, std::wstring folder, std::wstring name)
      : FOwner(owner), FFolder(std::move(folder)), FName(std::move(name)) {}

  std::wstring Name() override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("get_Name");
    return FName;
  }

  std::wstring Description() override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("get_Definition");
    return Existing("get_Definition").Description;
  }

  bool Enabled() override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("get_Enabled");
    return Existing("get_Enabled").Enabled;
  }

  void SetEnabled(bool value) override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("put_Enabled");
    TTaskEntry& task = Existing("put_Enabled");
    if (task.SetEnabledFault != 0) {
      throw EOSError(TaskSubject(FFolder, FName), "IRegisteredTask::put_Enabled",
                     task.SetEnabledFault);
    }
    task.Enabled = value;
  }

 private:
  TTaskEntry& Existing(const char* call) {
    TTaskEntry* task = FOwner.TaskLocked(FFolder, FName);
    if (!task) {
      throw EOSError(TaskSubject(FFolder, FName), std::string("IRegisteredTask::") + call,
                     HResult::FileNotFound);
    }
    return *task;
  }

  TMemoryTaskScheduler& FOwner;
  std::wstring FFolder;
  std::wstring FName;
};

class TMemoryTaskScheduler::TSession : public ITaskSchedulerSession {
 public:
  explicit TSession(TMemoryTaskScheduler& owner) : FOwner(owner) {}
  ~TSession() override {
    std::lock_guard lock(FOwner.FLock);
    --FOwner.FOpenSessions;
  }

  bool OpenFolder(std::wstring_view path) override {
    std::lock_guard lock(FOwner.FLock);
    FTasks.clear();
    FFound.clear();
    FRead = false;
    if (FOpen && path == FFolder) return true;
    FOwner.CountLocked("GetFolder");
    FFolder = path;
    FOpen = FOwner.FolderLocked(path) != nullptr;
    return FOpen;
  }

  IScheduledTask* FindTask(std::wstring_view name) override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("GetTask");
    if (!FOpen) {
      throw EOSError(TaskSubject(FFolder, name), "ITaskFolder::GetTask", HResult::InvalidArgument);
    }
    const TTaskEntry* task = FOwner.TaskLocked(FFolder, name);
    if (!task) return nullptr;
    // The scheduler's spelling, as its GetTask hands it back.
    FFound.push_back(std::make_unique<TTask>(FOwner, FFolder, task->Name));
    return FFound.back().get();
  }

  long TaskCount() override {
    std::lock_guard lock(FOwner.FLock);
    if (!FRead) {
      FOwner.CountLocked("GetTasks");
      TFolder* folder = FOwner.FolderLocked(FFolder);
      if (!folder) {
        throw EOSError(TaskSubject(FFolder), "ITaskFolder::GetTasks", HResult::FileNotFound);
      }
      if (folder->GetTasksFault != 0) {
        throw EOSError(TaskSubject(FFolder), "ITaskFolder::GetTasks", folder->GetTasksFault);
      }
      for (const auto& task : folder->Tasks) {
        FTasks.push_back(std::make_unique<TTask>(FOwner, FFolder, task.Name));
      }
      FRead = true;
    }
    FOwner.CountLocked("get_Count");
    return static_cast<long>(FTasks.size());
  }

  IScheduledTask& Task(long index) override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("get_Item");
    if (index < 1 || index > static_cast<long>(FTasks.size())) {
      throw EOSError(TaskSubject(FFolder), "IRegisteredTaskCollection::get_Item",
                     HResult::InvalidArgument);
    }
    return *FTasks[index - 1];
  }

  void RegisterTask(std::wstring_view folder, std::wstring_view name,
                    const TTaskDefinition& definition) override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("RegisterTask");
    if (FOwner.FRegisterFault != 0) {
      throw EOSError(TaskSubject(folder, name), "ITaskFolder::RegisterTask", FOwner.FRegisterFault);
    }
    TTaskEntry* task = FOwner.TaskLocked(folder, name);
    if (!task) {
      auto& tasks = FOwner.FFolders[FolderKey(folder)].Tasks;
      tasks.push_back({std::wstring(name), true, {}, 0, {}});
      task = &tasks.back();
    }
    task->Enabled = true;
    task->Description = definition.Description;
    task->Registered = {};
    task->Registered.Definition = definition;
  }

  bool DeleteTask(std::wstring_view folder, std::wstring_view name) override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("DeleteTask");
    TFolder* found = FOwner.FolderLocked(folder);
    if (!found) return false;
    const size_t removed = std::erase_if(
        found->Tasks, [&](const TTaskEntry& t) { return SameTextAscii(t.Name, name); });
    if (found->Tasks.empty()) FOwner.FFolders.erase(FolderKey(folder));
    return removed != 0;
  }

  std::optional<TRegisteredTask> ReadTask(std::wstring_view folder,
                                          std::wstring_view name) override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("GetTask");
    const TTaskEntry* task = FOwner.TaskLocked(folder, name);
    if (!task) return std::nullopt;
    TRegisteredTask registered = task->Registered;
    registered.Enabled = task->Enabled;
    return registered;
  }

 private:
  TMemoryTaskScheduler& FOwner;
  std::wstring FFolder;
  bool FOpen = false;
  bool FRead = false;
  std::vector<std::unique_ptr<TTask>> FTasks;
  std::vector<std::unique_ptr<TTask>> FFound;
};

std::unique_ptr<ITaskSchedulerSession> TMemoryTaskScheduler::Connect() {
  std::lock_guard lock(FLock);
  CountLocked("CoCreateInstance");
  if (FCreateFault != 0) throw EOSError("Task Scheduler", "CoCreateInstance", FCreateFault);
  CountLocked("Connect");
  if (FConnectFault != 0) throw EOSError("Task Scheduler", "ITaskService::Connect", FConnectFault);
  ++FOpenSessions;
  return std::make_unique<TSession>(*this);
}

TMemoryTaskScheduler::TFolder* TMemoryTaskScheduler::FolderLocked(std::wstring_view folder) {
  const auto found = FFolders.find(FolderKey(folder));
  return found == FFolders.end() ? nullptr : &found->second;
}

TMemoryTaskScheduler::TTaskEntry* TMemoryTaskScheduler::TaskLocked(std::wstring_view folder,
                                                                   std::wstring_view name) {
  TFolder* found = FolderLocked(folder);
  if (!found) return nullptr;
  const auto task = std::find_if(found->Tasks.begin(), found->Tasks.end(),
                                 [&](const TTaskEntry& t) { return SameTextAscii(t.Name, name); });
  return task == found->Tasks.end() ? nullptr : &*task;
}

void TMemoryTaskScheduler::AddFolder(std::wstring_view folder) {
  std::lock_guard lock(FLock);
  FFolders.try_emplace(FolderKey(folder));
}

void TMemoryTaskScheduler::AddTask(std::wstring_view folder, std::wstring_view name, bool enabled,
                                   std::wstring_view description) {
  std::lock_guard lock(FLock);
  if (TTaskEntry* task = TaskLocked(folder, name)) {
    task->Enabled = enabled;
    task->Description = description;
    return;
  }
  FFolders[FolderKey(folder)].Tasks.push_back(
      {std::wstring(name), enabled, std::wstring(description), 0, {}});
}

void TMemoryTaskScheduler::RemoveTask(std::wstring_view folder, std::wstring_view name) {
  std::lock_guard lock(FLock);
  if (TFolder* found = FolderLocked(folder)) {
    std::erase_if(found->Tasks, [&](const TTaskEntry& t) { return SameTextAscii(t.Name, name); });
  }
}

std::optional<bool> TMemoryTaskScheduler::EnabledOf(std::wstring_view folder,
                                                    std::wstring_view name) const {
  std::lock_guard lock(FLock);
  const TTaskEntry* task = const_cast<TMemoryTaskScheduler*>(this)->TaskLocked(folder, name);
  if (!task) return std::nullopt;
  return task->Enabled;
}

bool TMemoryTaskScheduler::HasFolder(std::wstring_view folder) const {
  std::lock_guard lock(FLock);
  return FFolders.count(FolderKey(folder)) != 0;
}

void TMemoryTaskScheduler::SetLastRun(std::wstring_view folder, std::wstring_view name,
                                      std::string lastRun, uint32_t result, std::string unknown) {
  std::lock_guard lock(FLock);
  TTaskEntry* task = TaskLocked(folder, name);
  if (!task) throw std::invalid_argument("no such task: " + TaskSubject(folder, name));
  task->Registered.LastRun = std::move(lastRun);
  task->Registered.LastResult = result;
  task->Registered.RunUnknown = std::move(unknown);
}

void TMemoryTaskScheduler::FailRegister(uint32_t code) {
  std::lock_guard lock(FLock);
  FRegisterFault = code;
}

void TMemoryTaskScheduler::FailCreate(uint32_t code) {
  std::lock_guard lock(FLock);
  FCreateFault = code;
}

void TMemoryTaskScheduler::FailConnect(uint32_t code) {
  std::lock_guard lock(FLock);
  FConnectFault = code;
}

void TMemoryTaskScheduler::FailGetTasks(std::wstring_view folder, uint32_t code) {
  std::lock_guard lock(FLock);
  FFolders[FolderKey(folder)].GetTasksFault = code;
}

void TMemoryTaskScheduler::FailSetEnabled(std::wstring_view folder, std::wstring_view name,
                                          uint32_t code) {
  std::lock_guard lock(FLock);
  TTaskEntry* task = TaskLocked(folder, name);
  if (!task) throw std::invalid_argument("no such task: " + TaskSubject(folder, name));
  task->SetEnabledFault = code;
}

void TMemoryTaskScheduler::ClearFaults() {
  std::lock_guard lock(FLock);
  FCreateFault = FConnectFault = FRegisterFault = 0;
  for (auto& [path, folder] : FFolders) {
    folder.GetTasksFault = 0;
    for (auto& task : folder.Tasks) task.SetEnabledFault = 0;
  }
}

size_t TMemoryTaskScheduler::Calls(const std::string& call) const {
  std::lock_guard lock(FLock);
  const auto found = FCalls.find(call);
  return found == FCalls.end() ? 0 : found->second;
}

size_t TMemoryTaskScheduler::TotalCalls() const {
  std::lock_guard lock(FLock);
  size_t total = 0;
  for (const auto& [call, count] : FCalls) total += count;
  return total;
}

void TMemoryTaskScheduler::ClearCalls() {
  std::lock_guard lock(FLock);
  FCalls.clear();
}

size_t TMemoryTaskScheduler::OpenSessions() const {
  std::lock_guard lock(FLock);
  return FOpenSessions;
}
