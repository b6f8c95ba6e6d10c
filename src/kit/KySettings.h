// The kit's settings store: a program's small user settings as named values under
// HKCU\SOFTWARE\Corvane\<BundleName>, in the 64-bit view. The key is opened (and created) at the
// first read or write and stays open; every read answers the caller's default whenever the key
// or the value cannot be used. A key that refuses changes is opened for reading: what it holds is
// still read, and every write raises the refusal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/OsError.h"
#include "platform/Registry.h"

// The owner component of the class library; kept, not used.
class TComponent;

class TKyCustomSettings {
 public:
  // registry: where the settings live; null means the installed platform's settings registry
  // (never journalled), taken at the first read or write. No registry access here.
  explicit TKyCustomSettings(TComponent* AOwner = nullptr, IRegistry* registry = nullptr);
  virtual ~TKyCustomSettings();
  TKyCustomSettings(const TKyCustomSettings&) = delete;
  TKyCustomSettings& operator=(const TKyCustomSettings&) = delete;

  TComponent* Owner() const { return FOwner; }
  // The last element of the key. Once the key is open it is not reopened: a name that differs
  // from the open key's (other than in letter case) makes every later read answer its default
  // and every later write do nothing.
  const std::wstring& BundleName() const { return FBundleName; }
  void SetBundleName(std::wstring value) { FBundleName = std::move(value); }

  // The stored REG_SZ or REG_EXPAND_SZ text (unexpanded), or the default.
  std::wstring Read(std::wstring_view name, std::wstring_view defaultValue);
  std::wstring Read(std::wstring_view name, const wchar_t* defaultValue) {
    return Read(name, std::wstring_view(defaultValue));
  }
  // The stored REG_DWORD as a signed integer, or the default.
  int32_t Read(std::wstring_view name, int32_t defaultValue);
  // True for a stored DWORD of exactly 1, false for any other DWORD, else the default.
  bool Read(std::wstring_view name, bool defaultValue);

  // Each replaces a value of another type. A write the registry refuses, or one to a key that
  // could not be opened for writing, raises EOSError; after a change of BundleName (above) the
  // write is dropped.
  void Write(std::wstring_view name, std::wstring_view value);
  void Write(std::wstring_view name, const wchar_t* value) {
    Write(name, std::wstring_view(value));
  }
  void Write(std::wstring_view name, int32_t value);
  // REG_DWORD 1 or 0.
  void Write(std::wstring_view name, bool value);

  // Why writes cannot be made: the key could be opened only for reading, or not at all. Opens
  // the key when no read or write has yet; nothing while writes can be made.
  std::optional<EOSError> SaveRefusal();

 private:
  class TRegistryAccessor;

  std::wstring KeyPath() const;
  bool OpenKey();
  bool KeyCheck();
  // The key check for a write: raises the refusal of a key that cannot be written.
  bool WriteCheck();
  // The value when the key check passes and its type is the wanted one.
  bool ValueCheck(std::wstring_view name, uint32_t wantedType, TRegValue& value);

  TComponent* FOwner;
  std::wstring FBundleName = L"Unclassed";
  std::unique_ptr<TRegistryAccessor> FRegistry;
  bool FSuccess = false;
  // Why the key could not be opened for writing, at the last attempt.
  std::optional<EOSError> FRefusal;
  IRegistry* FRegistryBackend;
};

// The store as the main window places it, with BundleName set by its owner.
class TKySettings : public TKyCustomSettings {
 public:
  using TKyCustomSettings::TKyCustomSettings;
};
