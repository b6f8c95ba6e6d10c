#include "Win32UserProfiles.h"

#include <windows.h>

#include <vector>

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Platform.h"

namespace {

constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

std::wstring Expanded(const std::wstring& text) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD needed =
        ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (needed == 0) return text;
    if (needed <= buffer.size()) return std::wstring(buffer.data());
    buffer.resize(needed);
  }
  return text;
}

// A path value of the key, its variables expanded; empty when absent or not text.
std::wstring PathValue(IRegistry& registry, IRegistry::Handle key, const wchar_t* name) {
  TRegValue value;
  if (registry.QueryValue(key, name, value) != WinError::Success) return {};
  if (value.Type != RegType::Sz && value.Type != RegType::ExpandSz) return {};
  const std::wstring text = DecodeRegString(value.Data);
  return value.Type == RegType::ExpandSz ? Expanded(text) : text;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

void EnableHivePrivileges() {
  TKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put())) {
    throw EOSError("the backup and restore privileges", "OpenProcessToken", GetLastError());
  }
  for (const wchar_t* name : {SE_BACKUP_NAME, SE_RESTORE_NAME}) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) {
      throw EOSError(ToUtf8(name), "LookupPrivilegeValueW", GetLastError());
    }
    // Succeeds without assigning a privilege the token does not hold: that is
    // ERROR_NOT_ALL_ASSIGNED.
    if (!AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr) ||
        GetLastError() != ERROR_SUCCESS) {
      throw EOSError(ToUtf8(name), "AdjustTokenPrivileges", GetLastError());
    }
  }
}

TProfileListing TWin32UserProfiles::ListProfiles() {
  TProfileListing listing;
  TRegKey list;
  const uint32_t rc = OpenRegKey(
      FRegistry, TRegistryRoot::LocalMachine, kProfileList,
      RegAccess::QueryValue | RegAccess::EnumerateSubKeys | RegAccess::Wow64_64Key, list);
  if (rc != WinError::Success) {
    throw EOSError("HKLM\\" + ToUtf8(kProfileList), "RegOpenKeyExW", rc);
  }
  listing.ProfilesDirectory = PathValue(FRegistry, list.Get(), L"ProfilesDirectory");
  listing.DefaultProfile = PathValue(FRegistry, list.Get(), L"Default");
  const HKEY hkey = reinterpret_cast<HKEY>(list.Get());
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD size = 256;
    const LSTATUS enumerated =
        RegEnumKeyExW(hkey, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (enumerated == ERROR_NO_MORE_ITEMS) break;
    // A name too long for a SID is no profile of an account.
    if (enumerated == ERROR_MORE_DATA) continue;
    if (enumerated != ERROR_SUCCESS) {
      throw EOSError("HKLM\\" + ToUtf8(kProfileList), "RegEnumKeyExW",
                     static_cast<uint32_t>(enumerated));
    }
    TProfileEntry entry;
    entry.Sid.assign(name, size);
    TRegKey profile;
    if (OpenRegKey(FRegistry, TRegistryRoot::LocalMachine,
                   std::wstring(kProfileList) + L"\\" + entry.Sid,
                   RegAccess::QueryValue | RegAccess::Wow64_64Key, profile) == WinError::Success) {
      entry.Path = PathValue(FRegistry, profile.Get(), L"ProfileImagePath");
    }
    entry.FolderExists = !entry.Path.empty() && IsFolder(entry.Path);
    listing.Profiles.push_back(std::move(entry));
  }
  return listing;
}

void TWin32UserProfiles::LoadHive(const std::wstring& keyName, const std::wstring& file) {
  if (!FPrivileged) {
    EnableHivePrivileges();
    FPrivileged = true;
  }
  const LSTATUS rc = RegLoadKeyW(HKEY_USERS, keyName.c_str(), file.c_str());
  if (rc != ERROR_SUCCESS) throw EOSError(ToUtf8(file), "RegLoadKeyW", static_cast<uint32_t>(rc));
}

uint32_t TWin32UserProfiles::UnloadHive(const std::wstring& keyName) {
  return static_cast<uint32_t>(RegUnLoadKeyW(HKEY_USERS, keyName.c_str()));
}

std::wstring TWin32UserProfiles::AccountName(const std::wstring& sid) {
  return Win32AccountName(sid);
}

std::wstring TWin32UserProfiles::HiveKeyPrefix() {
  return L"Stillmark-" + std::to_wstring(GetCurrentProcessId());
}
