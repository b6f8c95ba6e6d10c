#include "MemoryRegistry.h"

#include "platform/TextConvert.h"
#include "platform/UserHive.h"

namespace {

std::wstring Normalize(std::wstring_view path) {
  std::wstring out;
  for (wchar_t c : path) {
    if (c == L'\\' && (out.empty() || out.back() == L'\\')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == L'\\') out.pop_back();
  return out;
}

}  // namespace

std::wstring TMemoryRegistry::PhysicalPath(TRegistryRoot root, std::wstring_view path,
                                           TRegView view) {
  const std::wstring rel = Normalize(path);
  std::wstring result = RegRootName(root);
  if (rel.empty()) return result;
  if (view == TRegView::Reg32) {
    if (auto redirected = Wow64RedirectedPath(root, rel)) return result + L"\\" + *redirected;
  }
  return result + L"\\" + rel;
}

std::wstring TMemoryRegistry::KeyId(TRegistryRoot root, std::wstring_view path,
                                    TRegView view) const {
  if (root == TRegistryRoot::CurrentUser && !FProcessSid.empty()) {
    return UpperAscii(
        PhysicalPath(TRegistryRoot::Users, UsersPath(FProcessSid, Normalize(path)), view));
  }
  return UpperAscii(PhysicalPath(root, path, view));
}

bool TMemoryRegistry::OutsideLoadedHiveLocked(const std::wstring& id) const {
  static const std::wstring users = L"HKU\\";
  if (id.compare(0, users.size(), users) != 0) return false;
  const size_t slash = id.find(L'\\', users.size());
  return FKeys.count(id.substr(0, slash)) == 0;
}

void TMemoryRegistry::SetProcessUser(std::wstring sid) {
  std::lock_guard lock(FLock);
  FProcessSid = std::move(sid);
  if (!FProcessSid.empty()) CreatePathLocked(UpperAscii(L"HKU\\" + FProcessSid));
}

std::wstring TMemoryRegistry::ProcessUserSid() {
  std::lock_guard lock(FLock);
  return FProcessSid;
}

bool TMemoryRegistry::HasHive(std::wstring_view sid) const {
  std::lock_guard lock(FLock);
  return FKeys.count(UpperAscii(L"HKU\\" + std::wstring(sid))) != 0;
}

std::optional<TRegView> TMemoryRegistry::ViewOf(uint32_t access) {
  switch (access & RegAccess::ViewMask) {
    case RegAccess::Wow64_32Key:
      return TRegView::Reg32;
    case RegAccess::Wow64_64Key:
    case 0:  // a 64-bit program's own view
      return TRegView::Reg64;
    default:
      return std::nullopt;  // both flags: Windows refuses
  }
}

void TMemoryRegistry::CreatePathLocked(const std::wstring& id) {
  for (size_t pos = id.find(L'\\'); pos != std::wstring::npos; pos = id.find(L'\\', pos + 1)) {
    FKeys.try_emplace(id.substr(0, pos));
  }
  FKeys.try_emplace(id);
}

uint32_t TMemoryRegistry::OpenLocked(const char* call, TRegistryRoot root, std::wstring_view path,
                                     uint32_t access, bool create, Handle& key) {
  FAccesses.push_back({call, root, std::wstring(path), access});
  const auto view = ViewOf(access);
  // Paths are relative to the root: a leading backslash is a caller's mistake.
  if (!view || (!path.empty() && path.front() == L'\\')) return WinError::InvalidParameter;
  const std::wstring id = KeyId(root, path, *view);
  const bool exists = FKeys.count(id) != 0;
  if (exists) {
    if (auto fault = FOpenFaults.find(id);
        fault != FOpenFaults.end() && (access & fault->second.DeniedRights) != 0) {
      return fault->second.Code;
    }
  } else if (!create) {
    return WinError::FileNotFound;
  } else {
    if (auto fault = FCreateFaults.find(id); fault != FCreateFaults.end()) return fault->second;
    // HKEY_USERS takes no key of its own: only a loaded hive holds keys.
    if (OutsideLoadedHiveLocked(id) ||
        (root == TRegistryRoot::Users && path.find(L'\\') == std::wstring_view::npos)) {
      return WinError::AccessDenied;
    }
    CreatePathLocked(id);
  }
  key = FNextHandle++;
  FHandles[key] = {id, access};
  return WinError::Success;
}

uint32_t TMemoryRegistry::OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                  Handle& key) {
  std::lock_guard lock(FLock);
  return OpenLocked("RegOpenKeyExW", root, path, access, false, key);
}

uint32_t TMemoryRegistry::CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                    Handle& key) {
  std::lock_guard lock(FLock);
  return OpenLocked("RegCreateKeyExW", root, path, access, true, key);
}

uint32_t TMemoryRegistry::QueryValue(Handle key, std::wstring_view name, TRegValue& value) {
  std::lock_guard lock(FLock);
  ++FQueries;
  const auto handle = FHandles.find(key);
  if (handle == FHandles.end()) return WinError::InvalidHandle;
  if ((handle->second.Access & RegAccess::QueryValue) == 0) return WinError::AccessDenied;
  const auto& values = FKeys[handle->second.Key].Values;
  const auto found = values.find(UpperAscii(name));
  if (found == values.end()) return WinError::FileNotFound;
  value = found->second.Value;
  return WinError::Success;
}

uint32_t TMemoryRegistry::SetValue(Handle key, std::wstring_view name, uint32_t type,
                                   std::span<const uint8_t> data) {
  std::lock_guard lock(FLock);
  const auto handle = FHandles.find(key);
  if (handle == FHandles.end()) return WinError::InvalidHandle;
  if ((handle->second.Access & RegAccess::SetValue) == 0) return WinError::AccessDenied;
  if (auto fault = FWriteFaults.find(handle->second.Key); fault != FWriteFaults.end()) {
    return fault->second;
  }
  FKeys[handle->second.Key].Values[UpperAscii(name)] = {
      std::wstring(name), TRegValue{type, std::vector<uint8_t>(data.begin(), data.end())}};
  ++FWrites;
  return WinError::Success;
}

void TMemoryRegistry::CloseKey(Handle key) {
  std::lock_guard lock(FLock);
  FHandles.erase(key);
}

uint32_t TMemoryRegistry::DeleteValue(Handle key, std::wstring_view name) {
  std::lock_guard lock(FLock);
  const auto handle = FHandles.find(key);
  if (handle == FHandles.end()) return WinError::InvalidHandle;
  if ((handle->second.Access & RegAccess::SetValue) == 0) return WinError::AccessDenied;
  if (auto fault = FWriteFaults.find(handle->second.Key); fault != FWriteFaults.end()) {
    return fault->second;
  }
  auto& values = FKeys[handle->second.Key].Values;
  if (values.erase(UpperAscii(name)) == 0) return WinError::FileNotFound;
  ++FWrites;
  return WinError::Success;
}

uint32_t TMemoryRegistry::DeleteEmptyKey(TRegistryRoot root, std::wstring_view path,
                                         uint32_t viewFlag) {
  std::lock_guard lock(FLock);
  const auto view = ViewOf(viewFlag);
  if (!view || path.empty() || path.front() == L'\\') return WinError::InvalidParameter;
  const std::wstring id = KeyId(root, path, *view);
  const auto found = FKeys.find(id);
  if (found == FKeys.end()) return WinError::FileNotFound;
  if (auto fault = FWriteFaults.find(id); fault != FWriteFaults.end()) return fault->second;
  const std::wstring below = id + L"\\";
  const auto next = FKeys.lower_bound(below);
  const bool hasSubkey = next != FKeys.end() && next->first.compare(0, below.size(), below) == 0;
  if (!found->second.Values.empty() || hasSubkey) return WinError::DirNotEmpty;
  FKeys.erase(found);
  ++FWrites;
  return WinError::Success;
}

void TMemoryRegistry::Put(TRegistryRoot root, std::wstring_view path, TRegView view,
                          std::wstring_view name, TRegValue value) {
  std::lock_guard lock(FLock);
  const std::wstring id = KeyId(root, path, view);
  CreatePathLocked(id);
  FKeys[id].Values[UpperAscii(name)] = {std::wstring(name), std::move(value)};
}

void TMemoryRegistry::PutDword(TRegistryRoot root, std::wstring_view path, TRegView view,
                               std::wstring_view name, uint32_t value) {
  Put(root, path, view, name, {RegType::Dword, EncodeRegDword(value)});
}

void TMemoryRegistry::PutString(TRegistryRoot root, std::wstring_view path, TRegView view,
                                std::wstring_view name, std::wstring_view value, uint32_t type) {
  Put(root, path, view, name, {type, EncodeRegString(value)});
}

void TMemoryRegistry::AddKey(TRegistryRoot root, std::wstring_view path, TRegView view) {
  std::lock_guard lock(FLock);
  CreatePathLocked(KeyId(root, path, view));
}

bool TMemoryRegistry::HasKey(TRegistryRoot root, std::wstring_view path, TRegView view) const {
  std::lock_guard lock(FLock);
  return FKeys.count(KeyId(root, path, view)) != 0;
}

std::optional<TRegValue> TMemoryRegistry::Get(TRegistryRoot root, std::wstring_view path,
                                              TRegView view, std::wstring_view name) const {
  std::lock_guard lock(FLock);
  const auto key = FKeys.find(KeyId(root, path, view));
  if (key == FKeys.end()) return std::nullopt;
  const auto value = key->second.Values.find(UpperAscii(name));
  if (value == key->second.Values.end()) return std::nullopt;
  return value->second.Value;
}

std::optional<uint32_t> TMemoryRegistry::GetDword(TRegistryRoot root, std::wstring_view path,
                                                  TRegView view, std::wstring_view name) const {
  const auto value = Get(root, path, view, name);
  uint32_t result = 0;
  if (!value || value->Type != RegType::Dword || !DecodeRegDword(value->Data, result)) {
    return std::nullopt;
  }
  return result;
}

std::optional<std::wstring> TMemoryRegistry::GetString(TRegistryRoot root, std::wstring_view path,
                                                       TRegView view,
                                                       std::wstring_view name) const {
  const auto value = Get(root, path, view, name);
  if (!value || (value->Type != RegType::Sz && value->Type != RegType::ExpandSz)) {
    return std::nullopt;
  }
  return DecodeRegString(value->Data);
}

std::map<std::wstring, std::map<std::wstring, TRegValue>> TMemoryRegistry::Dump() const {
  std::lock_guard lock(FLock);
  std::map<std::wstring, std::map<std::wstring, TRegValue>> dump;
  for (const auto& [id, key] : FKeys) {
    auto& values = dump[id];
    for (const auto& [name, entry] : key.Values) values[name] = entry.Value;
  }
  return dump;
}

size_t TMemoryRegistry::KeyCount() const {
  std::lock_guard lock(FLock);
  return FKeys.size();
}

void TMemoryRegistry::FailOpen(TRegistryRoot root, std::wstring_view path, TRegView view,
                               uint32_t code, uint32_t deniedRights) {
  std::lock_guard lock(FLock);
  FOpenFaults[KeyId(root, path, view)] = {code, deniedRights};
}

void TMemoryRegistry::FailWrite(TRegistryRoot root, std::wstring_view path, TRegView view,
                                uint32_t code) {
  std::lock_guard lock(FLock);
  FWriteFaults[KeyId(root, path, view)] = code;
}

void TMemoryRegistry::FailCreate(TRegistryRoot root, std::wstring_view path, TRegView view,
                                 uint32_t code) {
  std::lock_guard lock(FLock);
  FCreateFaults[KeyId(root, path, view)] = code;
}

void TMemoryRegistry::ClearFaults() {
  std::lock_guard lock(FLock);
  FOpenFaults.clear();
  FWriteFaults.clear();
  FCreateFaults.clear();
}

std::vector<TMemoryRegistry::TAccessRecord> TMemoryRegistry::Accesses() const {
  std::lock_guard lock(FLock);
  return FAccesses;
}

void TMemoryRegistry::ClearAccesses() {
  std::lock_guard lock(FLock);
  FAccesses.clear();
}

size_t TMemoryRegistry::OpenHandles() const {
  std::lock_guard lock(FLock);
  return FHandles.size();
}

size_t TMemoryRegistry::Writes() const {
  std::lock_guard lock(FLock);
  return FWrites;
}

size_t TMemoryRegistry::Queries() const {
  std::lock_guard lock(FLock);
  return FQueries;
}
