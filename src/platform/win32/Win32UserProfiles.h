// The user profiles of the Windows machine: the ProfileList key, hives loaded with RegLoadKeyW
// under the backup and restore privileges, account names.
#pragma once

#include "platform/UserProfiles.h"
#include "platform/win32/Win32Registry.h"

// RegLoadKeyW, RegUnLoadKeyW and RegSaveKeyW need the backup and restore privileges enabled in
// the process's token; raises EOSError when the token does not hold them.
void EnableHivePrivileges();

class TWin32UserProfiles : public IUserProfiles {
 public:
  explicit TWin32UserProfiles(TWin32Registry& registry) : FRegistry(registry) {}
  TProfileListing ListProfiles() override;
  void LoadHive(const std::wstring& keyName, const std::wstring& file) override;
  uint32_t UnloadHive(const std::wstring& keyName) override;
  std::wstring AccountName(const std::wstring& sid) override;
  std::wstring HiveKeyPrefix() override;

 private:
  TWin32Registry& FRegistry;
  bool FPrivileged = false;
};
