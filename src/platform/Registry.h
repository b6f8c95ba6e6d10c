// The registry seam: exactly what the probes and the settings store ask of the registry.
// Key paths are relative to the root (no leading backslash); the view is part of the access mask.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "WinErrors.h"

// CurrentUser is the hive of the account whose per-user values the run reads and writes (see
// UserHive.h); Users is HKEY_USERS, whose paths begin with an account's SID
// ("S-1-5-...\\SOFTWARE").
enum class TRegistryRoot : uint8_t { CurrentUser, LocalMachine, Users };

struct TRegValue {
  uint32_t Type = RegType::None;
  std::vector<uint8_t> Data;
  bool operator==(const TRegValue&) const = default;
};

class IRegistry {
 public:
  using Handle = std::uintptr_t;

  virtual ~IRegistry() = default;
  // Each returns a Windows error code; WinError::Success on success.
  [[nodiscard]] virtual uint32_t OpenKey(TRegistryRoot root, std::wstring_view path,
                                         uint32_t access, Handle& key) = 0;
  // Creates the key and any missing parents, or opens it when it exists.
  [[nodiscard]] virtual uint32_t CreateKey(TRegistryRoot root, std::wstring_view path,
                                           uint32_t access, Handle& key) = 0;
  // FileNotFound when the value does not exist.
  [[nodiscard]] virtual uint32_t QueryValue(Handle key, std::wstring_view name,
                                            TRegValue& value) = 0;
  [[nodiscard]] virtual uint32_t SetValue(Handle key, std::wstring_view name, uint32_t type,
                                          std::span<const uint8_t> data) = 0;
  virtual void CloseKey(Handle key) = 0;
  // FileNotFound when the value does not exist. Undo needs it: a value that was absent before a
  // run must be absent again, not hold a default.
  [[nodiscard]] virtual uint32_t DeleteValue(Handle key, std::wstring_view name) = 0;
  // Deletes the key as the view sees it, only while it holds no value and no subkey (DirNotEmpty
  // otherwise), so that removing a key Stillmark created can never take anything else with it.
  [[nodiscard]] virtual uint32_t DeleteEmptyKey(TRegistryRoot root, std::wstring_view path,
                                                uint32_t viewFlag) = 0;
  // The SID of the account whose hive TRegistryRoot::CurrentUser reaches, and of the account the
  // process runs as; empty when not known.
  virtual std::wstring CurrentUserSid() { return ProcessUserSid(); }
  virtual std::wstring ProcessUserSid() { return {}; }
};

// An open key that closes itself. Move-only.
class TRegKey {
 public:
  TRegKey() = default;
  TRegKey(IRegistry& registry, IRegistry::Handle handle) : FRegistry(&registry), FHandle(handle) {}
  TRegKey(TRegKey&& other) noexcept;
  TRegKey& operator=(TRegKey&& other) noexcept;
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;
  ~TRegKey() { Reset(); }

  explicit operator bool() const { return FRegistry != nullptr; }
  IRegistry::Handle Get() const { return FHandle; }
  void Reset();

  [[nodiscard]] uint32_t Query(std::wstring_view name, TRegValue& value) const;
  [[nodiscard]] uint32_t Set(std::wstring_view name, uint32_t type,
                             std::span<const uint8_t> data) const;

 private:
  IRegistry* FRegistry = nullptr;
  IRegistry::Handle FHandle = 0;
};

[[nodiscard]] uint32_t OpenRegKey(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                                  uint32_t access, TRegKey& key);
[[nodiscard]] uint32_t CreateRegKey(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                                    uint32_t access, TRegKey& key);
// Whether the key can be seen in the view of viewFlag, asking only for read rights.
bool RegKeyExists(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                  uint32_t viewFlag);

// "HKLM" / "HKCU" / "HKU", for messages.
std::wstring RegRootName(TRegistryRoot root);

// Where the 32-bit view keeps a key of HKLM\SOFTWARE that Windows redirects for 32-bit programs
// ("SOFTWARE\WOW6432Node\..."); empty for a key both views share and for every other key.
// The path is relative to the root, without leading or doubled backslashes.
std::optional<std::wstring> Wow64RedirectedPath(TRegistryRoot root, std::wstring_view path);
