#include "JournalingPlatform.h"

#include <algorithm>

#include "OsError.h"
#include "UserHive.h"

namespace {

uint32_t ViewOf(uint32_t access) {
  return (access & RegAccess::ViewMask) == RegAccess::Wow64_32Key ? RegAccess::Wow64_32Key
                                                                  : RegAccess::Wow64_64Key;
}

std::wstring ParentOf(std::wstring_view path) {
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash));
}

// Where a key is, as the journal writes it: a per-user key with the account whose hive it is, so
// that undo finds that account's values whoever runs it. False for a key of HKEY_USERS outside
// any account's hive.
bool JournalAddress(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                    TJournalChange& change) {
  change.Root = root;
  change.Path = path;
  change.User.clear();
  if (root == TRegistryRoot::CurrentUser) change.User = registry.CurrentUserSid();
  if (root != TRegistryRoot::Users) return true;
  change.Root = TRegistryRoot::CurrentUser;
  return SplitUsersPath(path, change.User, change.Path) && !change.Path.empty();
}

// Runs the change once it is journalled; a change that fails is marked so, and undo leaves it.
template <typename Call>
auto Journalled(TChangeJournal& journal, const TJournalChange& change, Call&& call) {
  const uint64_t seq = journal.Record(change);
  try {
    return call();
  } catch (const EJournalError&) {
    throw;
  } catch (...) {
    journal.RecordFailed(seq);
    throw;
  }
}

class TJournalingServiceManager : public IServiceManager {
 public:
  TJournalingServiceManager(std::unique_ptr<IServiceManager> inner, TChangeJournal& journal)
      : FInner(std::move(inner)), FJournal(journal) {}
  std::vector<std::wstring> EnumerateServices() override { return FInner->EnumerateServices(); }
  std::optional<TServiceConfig> QueryService(std::wstring_view name) override {
    return FInner->QueryService(name);
  }
  std::wstring QueryDescription(std::wstring_view name) override {
    return FInner->QueryDescription(name);
  }
  void ChangeStartType(std::wstring_view name, uint32_t startType) override {
    const std::optional<TServiceConfig> config = FInner->QueryService(name);
    if (!config) {
      throw EOSError(ServiceSubject(name), "OpenServiceW", WinError::ServiceDoesNotExist);
    }
    // A start type that cannot be read could not be put back: the change is not made.
    if (!config->StartType) {
      throw EOSError(ServiceSubject(name), "QueryServiceConfigW", config->ConfigError);
    }
    TJournalChange change;
    change.Kind = TJournalKind::Service;
    change.Name = config->ServiceName.empty() ? std::wstring(name) : config->ServiceName;
    change.StateBefore = *config->StartType;
    change.StateAfter = startType;
    Journalled(FJournal, change, [&] { FInner->ChangeStartType(name, startType); });
  }

 private:
  std::unique_ptr<IServiceManager> FInner;
  TChangeJournal& FJournal;
};

class TJournalingTask : public IScheduledTask {
 public:
  TJournalingTask(IScheduledTask& inner, std::wstring folder, TChangeJournal& journal)
      : FInner(inner), FFolder(std::move(folder)), FJournal(journal) {}
  std::wstring Name() override { return FInner.Name(); }
  std::wstring Description() override { return FInner.Description(); }
  bool Enabled() override { return FInner.Enabled(); }
  void SetEnabled(bool value) override {
    TJournalChange change;
    change.Kind = TJournalKind::Task;
    change.Path = FFolder;
    change.Name = FInner.Name();
    change.StateBefore = FInner.Enabled() ? 1 : 0;
    change.StateAfter = value ? 1 : 0;
    Journalled(FJournal, change, [&] { FInner.SetEnabled(value); });
  }

 private:
  IScheduledTask& FInner;
  std::wstring FFolder;
  TChangeJournal& FJournal;
};

class TJournalingSession : public ITaskSchedulerSession {
 public:
  TJournalingSession(std::unique_ptr<ITaskSchedulerSession> inner, TChangeJournal& journal)
      : FInner(std::move(inner)), FJournal(journal) {}
  // The wrappers go before the session that owns the tasks they wrap.
  ~TJournalingSession() override {
    FTasks.clear();
    FInner.reset();
  }
  bool OpenFolder(std::wstring_view path) override {
    FTasks.clear();
    FFolder = path;
    return FInner->OpenFolder(path);
  }
  long TaskCount() override { return FInner->TaskCount(); }
  IScheduledTask& Task(long index) override { return Wrapped(FInner->Task(index)); }
  IScheduledTask* FindTask(std::wstring_view name) override {
    IScheduledTask* inner = FInner->FindTask(name);
    return inner ? &Wrapped(*inner) : nullptr;
  }
  // Our own tasks are not the machine's settings that undo puts back: not journalled.
  void RegisterTask(std::wstring_view folder, std::wstring_view name,
                    const TTaskDefinition& definition) override {
    FInner->RegisterTask(folder, name, definition);
  }
  bool DeleteTask(std::wstring_view folder, std::wstring_view name) override {
    return FInner->DeleteTask(folder, name);
  }
  std::optional<TRegisteredTask> ReadTask(std::wstring_view folder,
                                          std::wstring_view name) override {
    return FInner->ReadTask(folder, name);
  }

 private:
  IScheduledTask& Wrapped(IScheduledTask& inner) {
    auto& wrapper = FTasks[&inner];
    if (!wrapper) wrapper = std::make_unique<TJournalingTask>(inner, FFolder, FJournal);
    return *wrapper;
  }

  std::unique_ptr<ITaskSchedulerSession> FInner;
  TChangeJournal& FJournal;
  std::wstring FFolder;
  std::map<IScheduledTask*, std::unique_ptr<TJournalingTask>> FTasks;
};

}  // namespace

void TJournalingRegistry::Remember(Handle key, TRegistryRoot root, std::wstring_view path,
                                   uint32_t access) {
  std::lock_guard lock(FLock);
  FKeys[key] = {root, std::wstring(path), access};
}

uint32_t TJournalingRegistry::OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                      Handle& key) {
  const uint32_t rc = FInner.OpenKey(root, path, access, key);
  if (rc == WinError::Success) Remember(key, root, path, access);
  return rc;
}

uint32_t TJournalingRegistry::CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                        Handle& key) {
  TJournalChange where;
  if (!JournalAddress(FInner, root, path, where)) return WinError::InvalidParameter;
  // A key both views share lives in the 64-bit tree, and so do the parents made with it.
  const uint32_t view = ViewOf(access) == RegAccess::Wow64_32Key && Wow64RedirectedPath(root, path)
                            ? RegAccess::Wow64_32Key
                            : RegAccess::Wow64_64Key;
  // The keys of the path that are missing, deepest last: undo removes them in reverse order.
  // A hive's top keys ("SOFTWARE") are always there.
  const size_t hiveLength = path.size() - where.Path.size();
  std::vector<std::wstring> missing;
  for (std::wstring at(where.Path); at.find(L'\\') != std::wstring::npos; at = ParentOf(at)) {
    Handle probe = 0;
    const std::wstring full = std::wstring(path.substr(0, hiveLength)) + at;
    const uint32_t rc = FInner.OpenKey(root, full, RegAccess::ExistenceTest | view, probe);
    if (rc == WinError::Success) FInner.CloseKey(probe);
    if (rc != WinError::FileNotFound) break;
    missing.insert(missing.begin(), at);
  }
  std::vector<uint64_t> seqs;
  for (const auto& created : missing) {
    TJournalChange change = where;
    change.Kind = TJournalKind::Key;
    change.View = view;
    change.Path = created;
    seqs.push_back(FJournal.Record(change));
  }
  const uint32_t rc = FInner.CreateKey(root, path, access, key);
  if (rc != WinError::Success) {
    for (const uint64_t seq : seqs) FJournal.RecordFailed(seq);
    return rc;
  }
  Remember(key, root, path, access);
  return rc;
}

uint32_t TJournalingRegistry::QueryValue(Handle key, std::wstring_view name, TRegValue& value) {
  return FInner.QueryValue(key, name, value);
}

uint32_t TJournalingRegistry::Change(Handle key, std::wstring_view name,
                                     std::optional<TRegValue> after) {
  TOpenKey opened;
  {
    std::lock_guard lock(FLock);
    const auto found = FKeys.find(key);
    if (found == FKeys.end()) return WinError::InvalidHandle;
    opened = found->second;
  }
  const uint32_t view = ViewOf(opened.Access);
  // The state before, through the same handle when it may read, else through one of our own.
  TRegValue stored;
  uint32_t rc = WinError::Success;
  if (opened.Access & RegAccess::QueryValue) {
    rc = FInner.QueryValue(key, name, stored);
  } else {
    Handle reader = 0;
    rc = FInner.OpenKey(opened.Root, opened.Path, RegAccess::QueryValue | view, reader);
    if (rc == WinError::Success) {
      rc = FInner.QueryValue(reader, name, stored);
      FInner.CloseKey(reader);
    }
  }
  // A value whose state cannot be read could not be put back: the change is not made.
  if (rc != WinError::Success && rc != WinError::FileNotFound) return rc;
  TJournalChange change;
  if (!JournalAddress(FInner, opened.Root, opened.Path, change)) return WinError::InvalidParameter;
  change.Kind = TJournalKind::Value;
  change.View = view;
  change.Name = name;
  if (rc == WinError::Success) change.Before = std::move(stored);
  change.After = after;
  const uint64_t seq = FJournal.Record(change);
  rc = after ? FInner.SetValue(key, name, after->Type, after->Data) : FInner.DeleteValue(key, name);
  if (rc != WinError::Success) FJournal.RecordFailed(seq);
  return rc;
}

uint32_t TJournalingRegistry::SetValue(Handle key, std::wstring_view name, uint32_t type,
                                       std::span<const uint8_t> data) {
  return Change(key, name, TRegValue{type, std::vector<uint8_t>(data.begin(), data.end())});
}

uint32_t TJournalingRegistry::DeleteValue(Handle key, std::wstring_view name) {
  return Change(key, name, std::nullopt);
}

void TJournalingRegistry::CloseKey(Handle key) {
  {
    std::lock_guard lock(FLock);
    FKeys.erase(key);
  }
  FInner.CloseKey(key);
}

uint32_t TJournalingRegistry::DeleteEmptyKey(TRegistryRoot root, std::wstring_view path,
                                             uint32_t viewFlag) {
  return FInner.DeleteEmptyKey(root, path, viewFlag);
}

std::unique_ptr<IServiceManager> TJournalingServices::OpenManager() {
  return std::make_unique<TJournalingServiceManager>(FInner.OpenManager(), FJournal);
}

std::unique_ptr<ITaskSchedulerSession> TJournalingTaskScheduler::Connect() {
  return std::make_unique<TJournalingSession>(FInner.Connect(), FJournal);
}

TJournalingPlatform::TJournalingPlatform(IPlatform& inner, TChangeJournal& journal)
    : FInner(inner),
      FJournal(journal),
      FRegistry(inner.Registry(), journal),
      FServices(inner.Services(), journal),
      FTasks(inner.TaskScheduler(), journal) {
  journal.SetUnnamedUser(inner.Registry().ProcessUserSid());
}
