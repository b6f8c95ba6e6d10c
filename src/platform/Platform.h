// The operating system as the probes see it. The program installs the Win32 platform at
// start-up; tests install the in-memory machine.
#pragma once

#include "ProgramFiles.h"
#include "Registry.h"
#include "ServiceControl.h"
#include "SystemRestore.h"
#include "TaskScheduler.h"
#include "UserHive.h"
#include "UserProfiles.h"

class TChangeJournal;

class IPlatform {
 public:
  virtual ~IPlatform() = default;
  virtual IRegistry& Registry() = 0;
  virtual IServiceControl& Services() = 0;
  virtual ITaskScheduler& TaskScheduler() = 0;
  virtual ISystemRestore& SystemRestore() = 0;
  virtual IRegionalClock& Clock() = 0;
  // Windows 10.0 or later, as the version test of the running system reports it.
  virtual bool IsWindows10OrGreater() = 0;
  // The journal every change goes through, when this platform keeps one (see
  // JournalingPlatform.h); null otherwise.
  virtual TChangeJournal* ChangeJournal() { return nullptr; }
  // Where the program keeps its own settings. Never through the journal: they are the program's,
  // not the machine's state that undo puts back, and a write of one (the colour scheme) would
  // otherwise become the last run that "Undo Last Changes" offers.
  virtual IRegistry& SettingsRegistry() { return Registry(); }
  // The accounts of the session, found once when the platform was made.
  virtual TSessionUsers SessionUsers() { return {}; }
  // Points the run's per-user values (TRegistryRoot::CurrentUser) at the hive of the account sid;
  // empty: the process's own. A platform starts on the interactive user's hive; the command line
  // may choose another before its first access.
  virtual void SetUserHive(const std::wstring& sid) { (void)sid; }
  // The machine's user profiles, for runs that go through every account; null where there are
  // none.
  virtual IUserProfiles* UserProfiles() { return nullptr; }
  // The program folder where a copy of ours may run as SYSTEM; null where there is none.
  virtual IProgramFiles* ProgramFiles() { return nullptr; }
  // The account user (a SID, or kDefaultProfileUser) is reached through HKEY_USERS\keyName, a
  // hive this run loaded; an empty keyName ends that.
  virtual void SetHiveKey(const std::wstring& user, const std::wstring& keyName) {
    (void)user;
    (void)keyName;
  }
};

// The installed platform; throws std::logic_error when none is installed.
IPlatform& CurrentPlatform();
// Installs a platform (not owned) or none; returns the one installed before.
IPlatform* SetCurrentPlatform(IPlatform* platform);
