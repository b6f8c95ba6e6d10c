// The platform with every change journalled before it is made: the registry, the services and
// the tasks are wrapped, so no probe knows about the journal and none can go around it. Reads go
// straight through.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "ChangeJournal.h"
#include "Platform.h"

class TJournalingRegistry : public IRegistry {
 public:
  TJournalingRegistry(IRegistry& inner, TChangeJournal& journal)
      : FInner(inner), FJournal(journal) {}
  uint32_t OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                   Handle& key) override;
  // Journals each key of the path that does not exist yet.
  uint32_t CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                     Handle& key) override;
  uint32_t QueryValue(Handle key, std::wstring_view name, TRegValue& value) override;
  // Journals the value's state before and after.
  uint32_t SetValue(Handle key, std::wstring_view name, uint32_t type,
                    std::span<const uint8_t> data) override;
  void CloseKey(Handle key) override;
  uint32_t DeleteValue(Handle key, std::wstring_view name) override;
  // Not journalled: only an empty key goes, and there is nothing to put back in it.
  uint32_t DeleteEmptyKey(TRegistryRoot root, std::wstring_view path, uint32_t viewFlag) override;
  std::wstring CurrentUserSid() override { return FInner.CurrentUserSid(); }
  std::wstring ProcessUserSid() override { return FInner.ProcessUserSid(); }

 private:
  struct TOpenKey {
    TRegistryRoot Root;
    std::wstring Path;
    uint32_t Access;
  };
  void Remember(Handle key, TRegistryRoot root, std::wstring_view path, uint32_t access);
  uint32_t Change(Handle key, std::wstring_view name, std::optional<TRegValue> after);

  IRegistry& FInner;
  TChangeJournal& FJournal;
  std::mutex FLock;
  std::map<Handle, TOpenKey> FKeys;
};

class TJournalingServices : public IServiceControl {
 public:
  TJournalingServices(IServiceControl& inner, TChangeJournal& journal)
      : FInner(inner), FJournal(journal) {}
  std::unique_ptr<IServiceManager> OpenManager() override;

 private:
  IServiceControl& FInner;
  TChangeJournal& FJournal;
};

class TJournalingTaskScheduler : public ITaskScheduler {
 public:
  TJournalingTaskScheduler(ITaskScheduler& inner, TChangeJournal& journal)
      : FInner(inner), FJournal(journal) {}
  std::unique_ptr<ITaskSchedulerSession> Connect() override;

 private:
  ITaskScheduler& FInner;
  TChangeJournal& FJournal;
};

class TJournalingPlatform : public IPlatform {
 public:
  TJournalingPlatform(IPlatform& inner, TChangeJournal& journal);
  IRegistry& Registry() override { return FRegistry; }
  IServiceControl& Services() override { return FServices; }
  ITaskScheduler& TaskScheduler() override { return FTasks; }
  ISystemRestore& SystemRestore() override { return FInner.SystemRestore(); }
  IRegionalClock& Clock() override { return FInner.Clock(); }
  bool IsWindows10OrGreater() override { return FInner.IsWindows10OrGreater(); }
  TChangeJournal* ChangeJournal() override { return &FJournal; }
  IRegistry& SettingsRegistry() override { return FInner.SettingsRegistry(); }
  TSessionUsers SessionUsers() override { return FInner.SessionUsers(); }
  void SetUserHive(const std::wstring& sid) override { FInner.SetUserHive(sid); }
  IUserProfiles* UserProfiles() override { return FInner.UserProfiles(); }
  // Our own files are not the machine's settings: not journalled.
  IProgramFiles* ProgramFiles() override { return FInner.ProgramFiles(); }
  void SetHiveKey(const std::wstring& user, const std::wstring& keyName) override {
    FInner.SetHiveKey(user, keyName);
  }

 private:
  IPlatform& FInner;
  TChangeJournal& FJournal;
  TJournalingRegistry FRegistry;
  TJournalingServices FServices;
  TJournalingTaskScheduler FTasks;
};
