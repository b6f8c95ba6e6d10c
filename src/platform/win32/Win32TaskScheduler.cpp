#include "Win32TaskScheduler.h"

#include <taskschd.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/OsError.h"
#include "platform/win32/ComOwners.h"

namespace {

[[noreturn]] void Raise(const std::string& subject, const char* call, HRESULT hr) {
  char detail[32];
  std::snprintf(detail, sizeof(detail), "HRESULT 0x%08lX", static_cast<unsigned long>(hr));
  throw EOSError(subject, call, static_cast<uint32_t>(hr), detail);
}

class TWin32Task : public IScheduledTask {
 public:
  TWin32Task(TComPtr<IRegisteredTask> task, std::wstring folder)
      : FTask(std::move(task)), FFolder(std::move(folder)) {}

  std::wstring Name() override {
    TBstr name;
    const HRESULT hr = FTask->get_Name(name.Put());
    if (FAILED(hr)) Raise(TaskSubject(FFolder, L"?"), "IRegisteredTask::get_Name", hr);
    FName = name.Text();
    return FName;
  }

  std::wstring Description() override {
    TComPtr<ITaskDefinition> definition;
    HRESULT hr = FTask->get_Definition(definition.Put());
    if (FAILED(hr)) Raise(Subject(), "IRegisteredTask::get_Definition", hr);
    TComPtr<IRegistrationInfo> info;
    hr = definition->get_RegistrationInfo(info.Put());
    if (FAILED(hr)) Raise(Subject(), "ITaskDefinition::get_RegistrationInfo", hr);
    TBstr description;
    hr = info->get_Description(description.Put());
    if (FAILED(hr)) Raise(Subject(), "IRegistrationInfo::get_Description", hr);
    return description.Text();
  }

  bool Enabled() override {
    VARIANT_BOOL enabled = VARIANT_FALSE;
    const HRESULT hr = FTask->get_Enabled(&enabled);
    if (FAILED(hr)) Raise(Subject(), "IRegisteredTask::get_Enabled", hr);
    return enabled != VARIANT_FALSE;
  }

  void SetEnabled(bool value) override {
    const HRESULT hr = FTask->put_Enabled(value ? VARIANT_TRUE : VARIANT_FALSE);
    if (FAILED(hr)) Raise(Subject(), "IRegisteredTask::put_Enabled", hr);
  }

 private:
  std::string Subject() {
    if (FName.empty()) (void)Name();
    return TaskSubject(FFolder, FName);
  }

  TComPtr<IRegisteredTask> FTask;
  std::wstring FFolder;
  std::wstring FName;
};

bool NotFound(HRESULT hr) {
  return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
         hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// "2026-12-17 03:00:12" of an automation date; empty for none.
std::string DateWords(DATE date) {
  SYSTEMTIME time{};
  if (date == 0 || !VariantTimeToSystemTime(date, &time)) return {};
  char text[32];
  std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

std::string HResultWords(HRESULT hr) {
  char text[32];
  std::snprintf(text, sizeof(text), "HRESULT 0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

class TWin32Session : public ITaskSchedulerSession {
 public:
  TWin32Session(const TWin32TaskScheduler::TFactory& factory, TComModel model) : FApartment(model) {
    if (FAILED(FApartment.Result())) Raise("Task Scheduler", "CoInitializeEx", FApartment.Result());
    HRESULT hr = factory(FService.Put());
    if (FAILED(hr) || !FService)
      Raise("Task Scheduler", "CoCreateInstance", FAILED(hr) ? hr : E_POINTER);
    // Empty arguments: the local machine as the current user.
    const TVariant none;
    hr = FService->Connect(none.Get(), none.Get(), none.Get(), none.Get());
    if (FAILED(hr)) Raise("Task Scheduler", "ITaskService::Connect", hr);
  }

  bool OpenFolder(std::wstring_view path) override {
    FTasks.clear();
    FCollection.Reset();
    // The folder object is only a way in: whatever is asked through it is read afresh.
    if (FFolder && path == FFolderPath) return true;
    FFolder.Reset();
    FFolderPath = path;
    const TBstr folderPath(path);
    return SUCCEEDED(FService->GetFolder(folderPath.Get(), FFolder.Put())) && FFolder;
  }

  long TaskCount() override {
    if (!FFolder) Raise(TaskSubject(FFolderPath), "ITaskFolder::GetTasks", E_POINTER);
    if (!FCollection) {
      const HRESULT hr = FFolder->GetTasks(TASK_ENUM_HIDDEN, FCollection.Put());
      if (FAILED(hr)) Raise(TaskSubject(FFolderPath), "ITaskFolder::GetTasks", hr);
    }
    LONG count = 0;
    const HRESULT hr = FCollection->get_Count(&count);
    if (FAILED(hr)) Raise(TaskSubject(FFolderPath), "IRegisteredTaskCollection::get_Count", hr);
    return count;
  }

  IScheduledTask& Task(long index) override {
    if (!FCollection) (void)TaskCount();
    const TVariant position(index);
    TComPtr<IRegisteredTask> task;
    const HRESULT hr = FCollection->get_Item(position.Get(), task.Put());
    if (FAILED(hr) || !task) {
      Raise(TaskSubject(FFolderPath), "IRegisteredTaskCollection::get_Item",
            FAILED(hr) ? hr : E_POINTER);
    }
    FTasks.push_back(std::make_unique<TWin32Task>(std::move(task), FFolderPath));
    return *FTasks.back();
  }

  IScheduledTask* FindTask(std::wstring_view name) override {
    if (!FFolder) Raise(TaskSubject(FFolderPath, name), "ITaskFolder::GetTask", E_POINTER);
    const TBstr taskName(name);
    TComPtr<IRegisteredTask> task;
    const HRESULT hr = FFolder->GetTask(taskName.Get(), task.Put());
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
        hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)) {
      return nullptr;
    }
    if (FAILED(hr) || !task) {
      Raise(TaskSubject(FFolderPath, name), "ITaskFolder::GetTask", FAILED(hr) ? hr : E_POINTER);
    }
    FTasks.push_back(std::make_unique<TWin32Task>(std::move(task), FFolderPath));
    return FTasks.back().get();
  }

  void RegisterTask(std::wstring_view folder, std::wstring_view name,
                    const TTaskDefinition& definition) override {
    const std::string subject = TaskSubject(folder, name);
    TComPtr<ITaskFolder> target;
    HRESULT hr = Folder(folder, target);
    if (NotFound(hr)) {
      TComPtr<ITaskFolder> root;
      hr = Folder(L"\\", root);
      if (FAILED(hr)) Raise(subject, "ITaskService::GetFolder", hr);
      const TBstr path(folder);
      const TVariant noSecurity;
      hr = root->CreateFolder(path.Get(), noSecurity.Get(), target.Put());
      if (FAILED(hr)) Raise(TaskSubject(folder), "ITaskFolder::CreateFolder", hr);
    } else if (FAILED(hr)) {
      Raise(subject, "ITaskService::GetFolder", hr);
    }
    const TBstr taskName(name);
    const TBstr xml(TaskXml(definition));
    // No account given: the principal of the XML, a service account that needs no password.
    const TVariant none;
    TComPtr<IRegisteredTask> registered;
    hr = target->RegisterTask(taskName.Get(), xml.Get(), TASK_CREATE_OR_UPDATE, none.Get(),
                              none.Get(), TASK_LOGON_SERVICE_ACCOUNT, none.Get(), registered.Put());
    if (FAILED(hr)) Raise(subject, "ITaskFolder::RegisterTask", hr);
  }

  bool DeleteTask(std::wstring_view folder, std::wstring_view name) override {
    TComPtr<ITaskFolder> target;
    HRESULT hr = Folder(folder, target);
    if (NotFound(hr)) return false;
    if (FAILED(hr)) Raise(TaskSubject(folder, name), "ITaskService::GetFolder", hr);
    const TBstr taskName(name);
    hr = target->DeleteTask(taskName.Get(), 0);
    if (NotFound(hr)) return false;
    if (FAILED(hr)) Raise(TaskSubject(folder, name), "ITaskFolder::DeleteTask", hr);
    target.Reset();
    // The folder goes when nothing else is in it; the scheduler refuses one that is not empty.
    TComPtr<ITaskFolder> root;
    if (SUCCEEDED(Folder(L"\\", root))) {
      const TBstr path(folder);
      (void)root->DeleteFolder(path.Get(), 0);
    }
    return true;
  }

  std::optional<TRegisteredTask> ReadTask(std::wstring_view folder,
                                          std::wstring_view name) override {
    const std::string subject = TaskSubject(folder, name);
    TComPtr<ITaskFolder> target;
    HRESULT hr = Folder(folder, target);
    if (NotFound(hr)) return std::nullopt;
    if (FAILED(hr)) Raise(subject, "ITaskService::GetFolder", hr);
    const TBstr taskName(name);
    TComPtr<IRegisteredTask> task;
    hr = target->GetTask(taskName.Get(), task.Put());
    if (NotFound(hr)) return std::nullopt;
    if (FAILED(hr) || !task) Raise(subject, "ITaskFolder::GetTask", FAILED(hr) ? hr : E_POINTER);
    TRegisteredTask registered;
    TBstr xml;
    hr = task->get_Xml(xml.Put());
    if (FAILED(hr)) Raise(subject, "IRegisteredTask::get_Xml", hr);
    registered.Definition = TaskFromXml(xml.Text());
    VARIANT_BOOL enabled = VARIANT_TRUE;
    hr = task->get_Enabled(&enabled);
    if (FAILED(hr)) Raise(subject, "IRegisteredTask::get_Enabled", hr);
    registered.Enabled = enabled != VARIANT_FALSE;
    DATE last = 0;
    hr = task->get_LastRunTime(&last);
    LONG result = 0;
    const HRESULT resultHr = task->get_LastTaskResult(&result);
    if (FAILED(hr) || FAILED(resultHr)) {
      registered.RunUnknown = "the scheduler answered " + HResultWords(FAILED(hr) ? hr : resultHr);
    } else if (hr != SCHED_S_TASK_HAS_NOT_RUN) {
      registered.LastRun = DateWords(last);
      registered.LastResult = static_cast<uint32_t>(result);
    }
    return registered;
  }

 private:
  HRESULT Folder(std::wstring_view path, TComPtr<ITaskFolder>& folder) {
    const TBstr folderPath(path);
    const HRESULT hr = FService->GetFolder(folderPath.Get(), folder.Put());
    return SUCCEEDED(hr) && !folder ? E_POINTER : hr;
  }

  // Declared first, so it is the last to go: COM is left only after everything was released.
  TComApartment FApartment;
  TComPtr<ITaskService> FService;
  TComPtr<ITaskFolder> FFolder;
  TComPtr<IRegisteredTaskCollection> FCollection;
  std::vector<std::unique_ptr<TWin32Task>> FTasks;
  std::wstring FFolderPath;
};

}  // namespace

TWin32TaskScheduler::TWin32TaskScheduler(TComModel model)
    : TWin32TaskScheduler(
          [](ITaskService** service) -> long {
            return CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER,
                                    __uuidof(ITaskService), reinterpret_cast<void**>(service));
          },
          model) {}

TWin32TaskScheduler::TWin32TaskScheduler(TFactory factory, TComModel model)
    : FFactory(std::move(factory)), FModel(model) {}

std::unique_ptr<ITaskSchedulerSession> TWin32TaskScheduler::Connect() {
  return std::make_unique<TWin32Session>(FFactory, FModel);
}
