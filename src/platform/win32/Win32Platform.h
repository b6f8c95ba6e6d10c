// The real operating system.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "platform/win32/Win32ProgramFiles.h"
#include "platform/win32/Win32RegionalClock.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Services.h"
#include "platform/win32/Win32SystemRestore.h"
#include "platform/win32/Win32TaskScheduler.h"
#include "platform/win32/Win32UserProfiles.h"

class TWin32Platform : public IPlatform {
 public:
  // The apartment the scheduler's sessions enter: the program's threads take a single-threaded
  // one; a process without windows may take the multi-threaded one.
  // The per-user values go to the interactive user's hive (Win32SessionUsers), decided here once.
  explicit TWin32Platform(TComModel schedulerApartment = TComModel::SingleThreaded);
  IRegistry& Registry() override { return FUserHive; }
  // The program's own settings stay with the account that runs it.
  IRegistry& SettingsRegistry() override { return FRegistry; }
  TSessionUsers SessionUsers() override { return FUsers; }
  void SetUserHive(const std::wstring& sid) override { FUserHive.SetTarget(sid); }
  IUserProfiles* UserProfiles() override { return &FProfiles; }
  IProgramFiles* ProgramFiles() override { return &FProgramFiles; }
  void SetHiveKey(const std::wstring& user, const std::wstring& keyName) override {
    FUserHive.SetHiveKey(user, keyName);
  }
  IServiceControl& Services() override { return FServices; }
  ITaskScheduler& TaskScheduler() override { return FTaskScheduler; }
  ISystemRestore& SystemRestore() override { return FSystemRestore; }
  IRegionalClock& Clock() override { return FClock; }
  bool IsWindows10OrGreater() override;

 private:
  TWin32Registry FRegistry;
  TUserHiveRegistry FUserHive{FRegistry};
  TSessionUsers FUsers;
  TWin32UserProfiles FProfiles{FRegistry};
  TWin32Services FServices;
  TWin32TaskScheduler FTaskScheduler;
  TWin32SystemRestore FSystemRestore;
  TWin32RegionalClock FClock;
  TWin32ProgramFiles FProgramFiles;
};

// The process's account and the interactive user of its session: the owner of the desktop
// shell's process in the same session or, where there is no shell and the process runs as SYSTEM,
// the user signed in at the session (or at the console, from the services' session 0).
TSessionUsers Win32SessionUsers();
// "DOMAIN\name" of the account sid; empty when it cannot be looked up.
std::wstring Win32AccountName(const std::wstring& sid);

// The version test for Windows 10.0 service pack 0, through VerifyVersionInfoW and
// VerSetConditionMask looked up by name in Kernel32.dll at first use. It sees the real version
// only when the executable's manifest declares Windows 10 support.
bool Win32IsWindows10OrGreater();

// What every entry point calls first: no critical-error or open-file dialogs for this process
// (neither a user nor a script must wait on one), the Windows version read once, and the timing
// log (platform/TimingLog.h) started, with the process's creation as its first moment.
void StartProcess();
// When the process was created, in microseconds since 1970-01-01 UTC; 0 when it cannot be told.
int64_t ProcessStartMicros();
// The running Windows' major version as GetVersionExW tells it, read once (at StartProcess, or
// at the first question); 0 when it cannot be read.
unsigned long WindowsMajorVersion();
