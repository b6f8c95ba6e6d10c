// The in-memory machine's registry: both views of HKLM\SOFTWARE with the keys Windows shares
// between them, HKLM\SYSTEM and HKCU shared, access rights enforced per handle, fault injection
// and a record of every access mask asked for. Thread-safe: workers use it from their threads.
// HKEY_USERS holds a hive per account (HKU\<SID>); once the process's account is set, HKCU is
// that account's hive there, as on Windows.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

enum class TRegView : uint8_t { Reg32, Reg64 };

class TMemoryRegistry : public IRegistry {
 public:
  struct TAccessRecord {
    std::string Call;  // "RegOpenKeyExW" or "RegCreateKeyExW"
    TRegistryRoot Root;
    std::wstring Path;
    uint32_t Access;
  };

  uint32_t OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                   Handle& key) override;
  uint32_t CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                     Handle& key) override;
  uint32_t QueryValue(Handle key, std::wstring_view name, TRegValue& value) override;
  uint32_t SetValue(Handle key, std::wstring_view name, uint32_t type,
                    std::span<const uint8_t> data) override;
  void CloseKey(Handle key) override;
  uint32_t DeleteValue(Handle key, std::wstring_view name) override;
  uint32_t DeleteEmptyKey(TRegistryRoot root, std::wstring_view path, uint32_t viewFlag) override;
  std::wstring ProcessUserSid() override;

  // The account the process runs as: HKCU becomes HKU\<sid>, a hive that is always loaded. Set
  // before any access.
  void SetProcessUser(std::wstring sid);
  // A hive is loaded while HKU\<sid> exists: AddKey(Users, sid, ...) loads one. A key can be made
  // only inside a loaded hive, as on Windows.
  bool HasHive(std::wstring_view sid) const;

  // Where a key of a view really lives, as "HKLM\SOFTWARE\WOW6432Node\...".
  static std::wstring PhysicalPath(TRegistryRoot root, std::wstring_view path, TRegView view);

  // Direct access for tests and fixtures; no rights or faults apply.
  void Put(TRegistryRoot root, std::wstring_view path, TRegView view, std::wstring_view name,
           TRegValue value);
  void PutDword(TRegistryRoot root, std::wstring_view path, TRegView view, std::wstring_view name,
                uint32_t value);
  void PutString(TRegistryRoot root, std::wstring_view path, TRegView view, std::wstring_view name,
                 std::wstring_view value, uint32_t type = RegType::Sz);
  void AddKey(TRegistryRoot root, std::wstring_view path, TRegView view);
  bool HasKey(TRegistryRoot root, std::wstring_view path, TRegView view) const;
  std::optional<TRegValue> Get(TRegistryRoot root, std::wstring_view path, TRegView view,
                               std::wstring_view name) const;
  std::optional<uint32_t> GetDword(TRegistryRoot root, std::wstring_view path, TRegView view,
                                   std::wstring_view name) const;
  std::optional<std::wstring> GetString(TRegistryRoot root, std::wstring_view path, TRegView view,
                                        std::wstring_view name) const;
  size_t KeyCount() const;
  // Every key (upper-cased physical path) with its values (upper-cased name, value): two dumps are
  // equal exactly when the registries hold the same keys and values.
  std::map<std::wstring, std::map<std::wstring, TRegValue>> Dump() const;

  // Faults, per key as seen through a view. An open fails when the rights asked for meet
  // deniedRights (so a key can be readable but not writable).
  void FailOpen(TRegistryRoot root, std::wstring_view path, TRegView view,
                uint32_t code = WinError::AccessDenied, uint32_t deniedRights = ~0u);
  void FailWrite(TRegistryRoot root, std::wstring_view path, TRegView view,
                 uint32_t code = WinError::AccessDenied);
  void FailCreate(TRegistryRoot root, std::wstring_view path, TRegView view,
                  uint32_t code = WinError::AccessDenied);
  void ClearFaults();

  std::vector<TAccessRecord> Accesses() const;
  void ClearAccesses();
  size_t OpenHandles() const;
  size_t Writes() const;
  // Value reads asked for, answered or not.
  size_t Queries() const;

 private:
  struct TValueEntry {
    std::wstring Name;
    TRegValue Value;
  };
  struct TKey {
    std::map<std::wstring, TValueEntry> Values;  // by upper-cased name
  };
  struct TOpenFault {
    uint32_t Code;
    uint32_t DeniedRights;
  };
  struct TOpenHandle {
    std::wstring Key;  // upper-cased physical path
    uint32_t Access;
  };

  static std::optional<TRegView> ViewOf(uint32_t access);
  std::wstring KeyId(TRegistryRoot root, std::wstring_view path, TRegView view) const;
  // A key under HKEY_USERS whose hive is not loaded: such a key cannot be created.
  bool OutsideLoadedHiveLocked(const std::wstring& id) const;
  void CreatePathLocked(const std::wstring& id);
  uint32_t OpenLocked(const char* call, TRegistryRoot root, std::wstring_view path, uint32_t access,
                      bool create, Handle& key);

  mutable std::mutex FLock;
  std::map<std::wstring, TKey> FKeys;  // by upper-cased physical path
  std::map<Handle, TOpenHandle> FHandles;
  Handle FNextHandle = 0x1000;
  std::map<std::wstring, TOpenFault> FOpenFaults;
  std::map<std::wstring, uint32_t> FWriteFaults;
  std::map<std::wstring, uint32_t> FCreateFaults;
  std::vector<TAccessRecord> FAccesses;
  size_t FWrites = 0;
  size_t FQueries = 0;
  std::wstring FProcessSid;
};
