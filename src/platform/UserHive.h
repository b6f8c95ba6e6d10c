// Whose per-user values a run reads and writes. HKEY_CURRENT_USER is the hive of the account the
// process runs as, which is often not the person at the screen: an administrator who typed a
// password at the consent prompt, or SYSTEM running a fleet script. So the platform decides once
// per run which account TRegistryRoot::CurrentUser stands for, and the probes never know.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "Registry.h"

// Why text is not a SID of the form S-1-<authority>-<sub>[-<sub>...] (decimal numbers without
// leading zeros, the authority below 2^48, one to fifteen sub-authorities each below 2^32);
// empty when it is one.
std::string SidFormProblem(std::wstring_view text);
inline bool IsSidText(std::wstring_view text) { return SidFormProblem(text).empty(); }

// SYSTEM, LOCAL SERVICE and NETWORK SERVICE: accounts with hives that no person uses.
bool IsServiceAccountSid(std::wstring_view sid);

// The accounts of the process's session; SIDs as text, empty when not known (Interactive: no one
// is signed in at the session, or the shell's owner could not be asked).
struct TSessionUsers {
  std::wstring Process;
  std::wstring Interactive;
};

// The account whose hive the program's per-user values go to: the interactive user when there is
// one, else the process's own.
std::wstring InteractiveUserHive(const TSessionUsers& users);

// "SID\path" under HKEY_USERS; the SID alone for an empty path.
std::wstring UsersPath(std::wstring_view sid, std::wstring_view path);
// Splits "SID\path" into its SID (or the default profile's name) and the path below; false when
// it begins with neither.
bool SplitUsersPath(std::wstring_view usersPath, std::wstring& sid, std::wstring& path);

// Where a per-user key of the account sid is reached on a registry: through CurrentUser when that
// is the account's hive (or the account is not known), else under Users.
struct TUserKeyAddress {
  TRegistryRoot Root = TRegistryRoot::CurrentUser;
  std::wstring Path;
};
TUserKeyAddress UserKeyAddress(IRegistry& registry, std::wstring_view sid, std::wstring_view path);

// The registry with TRegistryRoot::CurrentUser pointed at the hive of another account
// (HKEY_USERS\<SID>) when the target is not the process's own. Every other root goes through as
// it is. The target is set before the run's first access and not changed during it.
class TUserHiveRegistry : public IRegistry {
 public:
  explicit TUserHiveRegistry(IRegistry& inner) : FInner(inner) {}
  // Empty: the process's own hive.
  void SetTarget(std::wstring sid) { FTarget = std::move(sid); }
  const std::wstring& Target() const { return FTarget; }
  // The account user (a SID, or kDefaultProfileUser) is reached at HKEY_USERS\keyName, a hive this
  // run loaded; an empty keyName: at HKEY_USERS\<user> again. Set between accesses, not during.
  void SetHiveKey(const std::wstring& user, const std::wstring& keyName);

  uint32_t OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                   Handle& key) override;
  uint32_t CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                     Handle& key) override;
  uint32_t QueryValue(Handle key, std::wstring_view name, TRegValue& value) override {
    return FInner.QueryValue(key, name, value);
  }
  uint32_t SetValue(Handle key, std::wstring_view name, uint32_t type,
                    std::span<const uint8_t> data) override {
    return FInner.SetValue(key, name, type, data);
  }
  void CloseKey(Handle key) override { FInner.CloseKey(key); }
  uint32_t DeleteValue(Handle key, std::wstring_view name) override {
    return FInner.DeleteValue(key, name);
  }
  uint32_t DeleteEmptyKey(TRegistryRoot root, std::wstring_view path, uint32_t viewFlag) override;
  std::wstring CurrentUserSid() override;
  std::wstring ProcessUserSid() override { return FInner.ProcessUserSid(); }

 private:
  // Whether CurrentUser goes elsewhere than the process's own hive.
  bool Redirected();
  // Where a key is reached on the inner registry: CurrentUser of another account under
  // HKEY_USERS, and an account whose hive this run loaded under that hive's key. False for the
  // default profile while its hive is not loaded: there is no such key to reach.
  bool Map(TRegistryRoot& root, std::wstring& path);

  IRegistry& FInner;
  std::wstring FTarget;
  std::map<std::wstring, std::wstring> FHiveKeys;  // by upper-cased account
};
