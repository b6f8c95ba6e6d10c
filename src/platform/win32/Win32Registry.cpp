#include "Win32Registry.h"

#include <windows.h>
// After windows.h.
#include <sddl.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/win32/Win32Handles.h"

static_assert(WinError::FileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(WinError::AccessDenied == ERROR_ACCESS_DENIED);
static_assert(WinError::PathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(WinError::MoreData == ERROR_MORE_DATA);
static_assert(WinError::DatatypeMismatch == ERROR_DATATYPE_MISMATCH);
static_assert(RegAccess::AllAccess == KEY_ALL_ACCESS);
static_assert(WinError::DirNotEmpty == ERROR_DIR_NOT_EMPTY);
static_assert(RegAccess::Delete == DELETE);
static_assert(RegAccess::Wow64_32Key == KEY_WOW64_32KEY);
static_assert(RegAccess::Wow64_64Key == KEY_WOW64_64KEY);
static_assert(RegAccess::ExistenceTest ==
              (STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS));
static_assert(RegType::Sz == REG_SZ && RegType::ExpandSz == REG_EXPAND_SZ &&
              RegType::Dword == REG_DWORD);

namespace {

HKEY RootKey(TRegistryRoot root) {
  switch (root) {
    case TRegistryRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case TRegistryRoot::Users:
      return HKEY_USERS;
    case TRegistryRoot::CurrentUser:
      break;
  }
  return HKEY_CURRENT_USER;
}

HKEY AsHkey(IRegistry::Handle key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

uint32_t TWin32Registry::OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                 Handle& key) {
  HKEY opened = nullptr;
  const LSTATUS rc = RegOpenKeyExW(RootKey(root), std::wstring(path).c_str(), 0, access, &opened);
  if (rc == ERROR_SUCCESS) key = reinterpret_cast<Handle>(opened);
  return static_cast<uint32_t>(rc);
}

uint32_t TWin32Registry::CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                   Handle& key) {
  HKEY created = nullptr;
  const LSTATUS rc = RegCreateKeyExW(RootKey(root), std::wstring(path).c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, access, nullptr, &created, nullptr);
  if (rc == ERROR_SUCCESS) key = reinterpret_cast<Handle>(created);
  return static_cast<uint32_t>(rc);
}

uint32_t TWin32Registry::QueryValue(Handle key, std::wstring_view name, TRegValue& value) {
  const std::wstring valueName(name);
  // Most values fit the first buffer, which saves a size query per read. A value can grow
  // between two calls, so a larger one is asked for again a few times.
  DWORD size = 256;
  for (int attempt = 0; attempt < 5; ++attempt) {
    value.Data.assign(size, 0);
    DWORD type = 0;
    DWORD read = size;
    const LSTATUS rc =
        RegQueryValueExW(AsHkey(key), valueName.c_str(), nullptr, &type, value.Data.data(), &read);
    if (rc == ERROR_MORE_DATA) {
      size = read > size ? read : size * 2;
      continue;
    }
    if (rc != ERROR_SUCCESS) {
      value.Data.clear();
      return static_cast<uint32_t>(rc);
    }
    value.Data.resize(read);
    value.Type = type;
    return ERROR_SUCCESS;
  }
  value.Data.clear();
  return ERROR_MORE_DATA;
}

uint32_t TWin32Registry::SetValue(Handle key, std::wstring_view name, uint32_t type,
                                  std::span<const uint8_t> data) {
  if (data.size() > UINT_MAX) return ERROR_INVALID_PARAMETER;
  return static_cast<uint32_t>(RegSetValueExW(AsHkey(key), std::wstring(name).c_str(), 0, type,
                                              data.data(), static_cast<DWORD>(data.size())));
}

void TWin32Registry::CloseKey(Handle key) { RegCloseKey(AsHkey(key)); }

uint32_t TWin32Registry::DeleteValue(Handle key, std::wstring_view name) {
  return static_cast<uint32_t>(RegDeleteValueW(AsHkey(key), std::wstring(name).c_str()));
}

uint32_t TWin32Registry::DeleteEmptyKey(TRegistryRoot root, std::wstring_view path,
                                        uint32_t viewFlag) {
  if (path.empty()) return ERROR_INVALID_PARAMETER;
  const std::wstring keyPath(path);
  HKEY opened = nullptr;
  LSTATUS rc =
      RegOpenKeyExW(RootKey(root), keyPath.c_str(), 0, KEY_QUERY_VALUE | viewFlag, &opened);
  if (rc != ERROR_SUCCESS) return static_cast<uint32_t>(rc);
  DWORD subKeys = 0;
  DWORD values = 0;
  rc = RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                        nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(opened);
  if (rc != ERROR_SUCCESS) return static_cast<uint32_t>(rc);
  if (subKeys != 0 || values != 0) return ERROR_DIR_NOT_EMPTY;
  return static_cast<uint32_t>(RegDeleteKeyExW(RootKey(root), keyPath.c_str(), viewFlag, 0));
}

std::wstring TWin32Registry::ProcessUserSid() { return Win32ProcessUserSid(); }

std::wstring Win32ProcessUserSid() {
  static const std::wstring sid = [] {
    TKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return std::wstring();
    return Win32TokenUserSid(token.Get());
  }();
  return sid;
}

std::wstring Win32TokenUserSid(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<uint8_t> buffer(size);
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  TLocalMemory<wchar_t> text;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, text.Put())) {
    return {};
  }
  return text.Get();
}
