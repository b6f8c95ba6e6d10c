// A Windows machine held in memory, for tests, benchmarks and demos.
#pragma once

#include "platform/Platform.h"
#include "platform/memory/MemoryProgramFiles.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/MemorySystemRestore.h"
#include "platform/memory/MemoryTaskScheduler.h"
#include "platform/memory/MemoryUserProfiles.h"

class TMemoryMachine : public IPlatform {
 public:
  // Per-user values go where the Windows platform sends them: the interactive user's hive.
  IRegistry& Registry() override { return FUserHive; }
  IRegistry& SettingsRegistry() override { return FRegistry; }
  IServiceControl& Services() override { return FServices; }
  ITaskScheduler& TaskScheduler() override { return FTasks; }
  ISystemRestore& SystemRestore() override { return FRestore; }
  IRegionalClock& Clock() override { return FClock; }
  bool IsWindows10OrGreater() override { return FWindows10; }

  TMemoryRegistry& Reg() { return FRegistry; }
  TMemoryServices& Svc() { return FServices; }
  TMemoryTaskScheduler& Tasks() { return FTasks; }
  TMemorySystemRestore& Restore() { return FRestore; }
  TMemoryClock& LocalClock() { return FClock; }
  void SetWindows10(bool value) { FWindows10 = value; }
  // The process's account and the one signed in at its session (SIDs; empty: not known). Their
  // hives are loaded, and the per-user values go to the interactive user's, as the Windows
  // platform decides at start.
  void SetSessionUsers(TSessionUsers users) {
    FUsers = std::move(users);
    FRegistry.SetProcessUser(FUsers.Process);
    if (!FUsers.Interactive.empty())
      FRegistry.AddKey(TRegistryRoot::Users, FUsers.Interactive, TRegView::Reg64);
    FUserHive.SetTarget(InteractiveUserHive(FUsers));
  }
  TSessionUsers SessionUsers() override { return FUsers; }
  void SetUserHive(const std::wstring& sid) override { FUserHive.SetTarget(sid); }
  IUserProfiles* UserProfiles() override { return &FProfiles; }
  void SetHiveKey(const std::wstring& user, const std::wstring& keyName) override {
    FUserHive.SetHiveKey(user, keyName);
  }
  TMemoryUserProfiles& Profiles() { return FProfiles; }
  IProgramFiles* ProgramFiles() override { return &FFiles; }
  TMemoryProgramFiles& Files() { return FFiles; }

 private:
  TMemoryRegistry FRegistry;
  TUserHiveRegistry FUserHive{FRegistry};
  TSessionUsers FUsers;
  TMemoryUserProfiles FProfiles{FRegistry};
  TMemoryServices FServices;
  TMemoryTaskScheduler FTasks;
  TMemorySystemRestore FRestore;
  TMemoryClock FClock;
  TMemoryProgramFiles FFiles;
  bool FWindows10 = true;
};
