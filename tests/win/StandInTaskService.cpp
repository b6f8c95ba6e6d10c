#include "StandInTaskService.h"

#include <algorithm>
#include <cwctype>

// A COM object is deleted by its own last Release, never through an interface pointer, so the
// interfaces' non-virtual destructors are safe to derive from here.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

std::wstring FolderKey(std::wstring path) {
  for (auto& c : path) c = static_cast<wchar_t>(std::towupper(c));
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

const HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// IUnknown and IDispatch for one interface. The reference count owns the object: the last
// Release deletes it, as COM objects do.
template <typename I>
class TStandIn : public I {
 public:
  explicit TStandIn(TStandInWorld& world) : FWorld(world) { ++FWorld.Live; }
  virtual ~TStandIn() { --FWorld.Live; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(I)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG refs = --FRefs;
    if (refs == 0) {
      APTTYPE type{};
      APTTYPEQUALIFIER qualifier{};
      if (FAILED(CoGetApartmentType(&type, &qualifier)) ||
          (type != APTTYPE_STA && type != APTTYPE_MAINSTA)) {
        ++FWorld.ReleasedOutsideSta;
      }
      delete this;
    }
    return refs;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  TStandInWorld& FWorld;

 private:
  ULONG FRefs = 1;
};

template <typename T, typename... Args>
T* Make(Args&&... args) {
  return new T(std::forward<Args>(args)...);  // owned by its reference count from here on
}

class TRegistrationInfo : public TStandIn<IRegistrationInfo> {
 public:
  TRegistrationInfo(TStandInWorld& world, std::wstring description)
      : TStandIn(world), FDescription(std::move(description)) {}
  HRESULT STDMETHODCALLTYPE get_Description(BSTR* description) override {
    *description = SysAllocString(FDescription.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Description(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Author(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Author(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Version(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Version(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Date(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Date(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Documentation(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Documentation(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_XmlText(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_XmlText(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_URI(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_URI(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_SecurityDescriptor(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_SecurityDescriptor(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Source(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Source(BSTR) override { return E_NOTIMPL; }

 private:
  std::wstring FDescription;
};

class TDefinition : public TStandIn<ITaskDefinition> {
 public:
  TDefinition(TStandInWorld& world, std::wstring description)
      : TStandIn(world), FDescription(std::move(description)) {}
  HRESULT STDMETHODCALLTYPE get_RegistrationInfo(IRegistrationInfo** info) override {
    *info = Make<TRegistrationInfo>(FWorld, FDescription);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_RegistrationInfo(IRegistrationInfo*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Triggers(ITriggerCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Triggers(ITriggerCollection*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Settings(ITaskSettings**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Settings(ITaskSettings*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Data(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Data(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Principal(IPrincipal**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Principal(IPrincipal*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Actions(IActionCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Actions(IActionCollection*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_XmlText(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_XmlText(BSTR) override { return E_NOTIMPL; }

 private:
  std::wstring FDescription;
};

// A registered task: its name as taken from the collection, its state looked up live.
class TTask : public TStandIn<IRegisteredTask> {
 public:
  TTask(TStandInWorld& world, std::wstring folder, std::wstring name)
      : TStandIn(world), FFolder(std::move(folder)), FName(std::move(name)) {}
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override {
    *name = SysAllocString(FName.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* enabled) override {
    const auto* task = FWorld.Find(FFolder, FName);
    if (!task) return kNotFound;
    *enabled = task->Enabled ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) override {
    auto* task = FWorld.Find(FFolder, FName);
    if (!task) return kNotFound;
    if (FAILED(task->PutEnabledResult)) return task->PutEnabledResult;
    if (enabled != VARIANT_TRUE && enabled != VARIANT_FALSE) return E_INVALIDARG;
    task->Enabled = enabled == VARIANT_TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Definition(ITaskDefinition** definition) override {
    const auto* task = FWorld.Find(FFolder, FName);
    if (!task) return kNotFound;
    *definition = Make<TDefinition>(FWorld, task->Description);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_State(TASK_STATE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Run(VARIANT, IRunningTask**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RunEx(VARIANT, LONG, LONG, BSTR, IRunningTask**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetInstances(LONG, IRunningTaskCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_LastRunTime(DATE* time) override {
    const auto* task = FWorld.Find(FFolder, FName);
    if (!task) return kNotFound;
    *time = task->LastRunTime;
    return task->LastRunResult;
  }
  HRESULT STDMETHODCALLTYPE get_LastTaskResult(LONG* result) override {
    const auto* task = FWorld.Find(FFolder, FName);
    if (!task) return kNotFound;
    *result = task->LastTaskResult;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NumberOfMissedRuns(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NextRunTime(DATE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Xml(BSTR* xml) override {
    const auto* task = FWorld.Find(FFolder, FName);
    if (!task) return kNotFound;
    *xml = SysAllocString(task->Xml.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSecurityDescriptor(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSecurityDescriptor(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stop(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRunTimes(const LPSYSTEMTIME, const LPSYSTEMTIME, DWORD*,
                                        LPSYSTEMTIME*) override {
    return E_NOTIMPL;
  }

 private:
  std::wstring FFolder;
  std::wstring FName;
};

class TCollection : public TStandIn<IRegisteredTaskCollection> {
 public:
  TCollection(TStandInWorld& world, std::wstring folder, std::vector<std::wstring> names)
      : TStandIn(world), FFolder(std::move(folder)), FNames(std::move(names)) {}
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    *count = static_cast<LONG>(FNames.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IRegisteredTask** task) override {
    *task = nullptr;
    if (index.vt != VT_I4 || index.lVal < 1 || index.lVal > static_cast<LONG>(FNames.size())) {
      return E_INVALIDARG;
    }
    *task = Make<TTask>(FWorld, FFolder, FNames[index.lVal - 1]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }

 private:
  std::wstring FFolder;
  std::vector<std::wstring> FNames;
};

class TFolder : public TStandIn<ITaskFolder> {
 public:
  TFolder(TStandInWorld& world, std::wstring path) : TStandIn(world), FPath(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE GetTasks(LONG flags, IRegisteredTaskCollection** tasks) override {
    FWorld.LastGetTasksFlags = flags;
    const auto* folder = FWorld.Folder(FPath);
    if (!folder) return kNotFound;
    std::vector<std::wstring> names;
    for (const auto& task : *folder) {
      if (!task.Hidden || (flags & TASK_ENUM_HIDDEN) != 0) names.push_back(task.Name);
    }
    *tasks = Make<TCollection>(FWorld, FPath, std::move(names));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR, ITaskFolder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolders(LONG, ITaskFolderCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateFolder(BSTR name, VARIANT, ITaskFolder** folder) override {
    *folder = nullptr;
    const std::wstring path = Below(name);
    if (FWorld.HasFolder(path)) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    FWorld.AddFolder(path);
    FWorld.FoldersCreated.push_back(path);
    *folder = Make<TFolder>(FWorld, path);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DeleteFolder(BSTR name, LONG) override {
    const std::wstring path = Below(name);
    const auto* tasks = FWorld.Folder(path);
    if (!tasks) return kNotFound;
    if (!tasks->empty()) return HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY);
    FWorld.RemoveFolder(path);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTask(BSTR name, IRegisteredTask** task) override {
    *task = nullptr;
    ++FWorld.GetTaskCalls;
    const auto* found = FWorld.Find(FPath, name ? name : L"");
    if (!found) return kNotFound;
    *task = Make<TTask>(FWorld, FPath, found->Name);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DeleteTask(BSTR name, LONG) override {
    if (!FWorld.Find(FPath, name ? name : L"")) return kNotFound;
    FWorld.RemoveTask(FPath, name);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterTask(BSTR name, BSTR xml, LONG flags, VARIANT user, VARIANT,
                                         TASK_LOGON_TYPE logonType, VARIANT,
                                         IRegisteredTask** task) override {
    if (task) *task = nullptr;
    FWorld.LastRegisterFlags = flags;
    FWorld.LastLogonType = logonType;
    FWorld.LastRegisterNamedAccount = user.vt != VT_EMPTY;
    if (FAILED(FWorld.RegisterResult)) return FWorld.RegisterResult;
    const std::wstring taskName = name ? name : L"";
    auto* found = FWorld.Find(FPath, taskName);
    if (found && !(flags & TASK_UPDATE)) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    if (!found) {
      FWorld.AddTask(FPath, taskName);
      found = FWorld.Find(FPath, taskName);
    }
    *found = {};
    found->Name = taskName;
    found->Xml = xml ? xml : L"";
    if (task) *task = Make<TTask>(FWorld, FPath, taskName);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterTaskDefinition(BSTR, ITaskDefinition*, LONG, VARIANT, VARIANT,
                                                   TASK_LOGON_TYPE, VARIANT,
                                                   IRegisteredTask**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetSecurityDescriptor(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSecurityDescriptor(BSTR, LONG) override { return E_NOTIMPL; }

 private:
  // A folder's path below this one, as CreateFolder and DeleteFolder take it (or a full path).
  std::wstring Below(BSTR name) const {
    const std::wstring text = name ? name : L"";
    if (!text.empty() && text[0] == L'\\') return text;
    return (FPath == L"\\" ? FPath : FPath + L"\\") + text;
  }

  std::wstring FPath;
};

class TService : public TStandIn<ITaskService> {
 public:
  using TStandIn::TStandIn;
  HRESULT STDMETHODCALLTYPE Connect(VARIANT server, VARIANT user, VARIANT domain,
                                    VARIANT password) override {
    ++FWorld.Connects;
    // The local machine as the current user: every argument left empty.
    for (const VARIANT& v : {server, user, domain, password}) {
      if (v.vt != VT_EMPTY) return E_INVALIDARG;
    }
    if (FAILED(FWorld.ConnectResult)) return FWorld.ConnectResult;
    FConnected = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR path, ITaskFolder** folder) override {
    *folder = nullptr;
    if (!FConnected) return HRESULT_FROM_WIN32(ERROR_ONLY_IF_CONNECTED);
    const std::wstring text = path ? path : L"";
    if (!FWorld.Folder(text)) return kNotFound;
    *folder = Make<TFolder>(FWorld, text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRunningTasks(LONG, IRunningTaskCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE NewTask(DWORD, ITaskDefinition**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Connected(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetServer(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ConnectedUser(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ConnectedDomain(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HighestVersion(DWORD*) override { return E_NOTIMPL; }

 private:
  bool FConnected = false;
};

}  // namespace

void TStandInWorld::AddFolder(const std::wstring& folder) { FFolders[FolderKey(folder)]; }

void TStandInWorld::AddTask(const std::wstring& folder, const std::wstring& name, bool enabled,
                            bool hidden, const std::wstring& description,
                            HRESULT putEnabledResult) {
  FFolders[FolderKey(folder)].push_back({name,
                                         enabled,
                                         hidden,
                                         description,
                                         putEnabledResult,
                                         {},
                                         0,
                                         SCHED_S_TASK_HAS_NOT_RUN,
                                         SCHED_S_TASK_HAS_NOT_RUN});
}

void TStandInWorld::RemoveFolder(const std::wstring& folder) { FFolders.erase(FolderKey(folder)); }

void TStandInWorld::RemoveTask(const std::wstring& folder, const std::wstring& name) {
  if (auto* tasks = Folder(folder)) {
    std::erase_if(*tasks, [&](const TTask& task) { return SameName(task.Name, name); });
  }
}

std::vector<TStandInWorld::TTask>* TStandInWorld::Folder(const std::wstring& folder) {
  const auto found = FFolders.find(FolderKey(folder));
  return found == FFolders.end() ? nullptr : &found->second;
}

TStandInWorld::TTask* TStandInWorld::Find(const std::wstring& folder, const std::wstring& name) {
  auto* tasks = Folder(folder);
  if (!tasks) return nullptr;
  const auto found = std::find_if(tasks->begin(), tasks->end(),
                                  [&](const TTask& task) { return SameName(task.Name, name); });
  return found == tasks->end() ? nullptr : &*found;
}

long CreateStandInService(TStandInWorld& world, ITaskService** service) {
  *service = nullptr;
  if (FAILED(world.CreateResult)) return world.CreateResult;
  *service = Make<TService>(world);
  return S_OK;
}
