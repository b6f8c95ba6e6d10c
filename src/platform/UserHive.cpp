#include "UserHive.h"

#include <cstdint>
#include <vector>

#include "TextConvert.h"
#include "UserProfiles.h"

namespace {

std::vector<std::wstring_view> SplitDashes(std::wstring_view text) {
  std::vector<std::wstring_view> parts;
  for (size_t start = 0;;) {
    const size_t dash = text.find(L'-', start);
    parts.push_back(text.substr(start, dash == std::wstring_view::npos ? dash : dash - start));
    if (dash == std::wstring_view::npos) return parts;
    start = dash + 1;
  }
}

// A decimal number without sign or leading zero, at most limit.
bool ParseDecimal(std::wstring_view text, uint64_t limit) {
  if (text.empty() || text.size() > 15 || (text.size() > 1 && text[0] == L'0')) return false;
  uint64_t value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + static_cast<uint64_t>(c - L'0');
  }
  return value <= limit;
}

bool SameSid(std::wstring_view a, std::wstring_view b) { return SameTextAscii(a, b); }

}  // namespace

std::string SidFormProblem(std::wstring_view text) {
  const std::string quoted = "'" + ToUtf8(text) + "'";
  const std::vector<std::wstring_view> parts = SplitDashes(text);
  if (parts.size() < 4 || parts[0] != L"S") {
    return quoted +
           " is not a SID (a SID looks like S-1-5-21-1004336348-1177238915-682003330-1001)";
  }
  if (parts[1] != L"1") return quoted + " is not a SID: its revision is not 1";
  if (!ParseDecimal(parts[2], (uint64_t{1} << 48) - 1)) {
    return quoted + " is not a SID: its authority is not a number below 2^48";
  }
  if (parts.size() - 3 > 15) return quoted + " is not a SID: it has more than 15 sub-authorities";
  for (size_t i = 3; i < parts.size(); ++i) {
    if (!ParseDecimal(parts[i], 0xFFFFFFFFu)) {
      return quoted + " is not a SID: '" + ToUtf8(parts[i]) +
             "' is not a number from 0 to 4294967295 without leading zeros";
    }
  }
  return {};
}

bool IsServiceAccountSid(std::wstring_view sid) {
  return SameTextAscii(sid, L"S-1-5-18") || SameTextAscii(sid, L"S-1-5-19") ||
         SameTextAscii(sid, L"S-1-5-20");
}

std::wstring InteractiveUserHive(const TSessionUsers& users) {
  return users.Interactive.empty() ? users.Process : users.Interactive;
}

std::wstring UsersPath(std::wstring_view sid, std::wstring_view path) {
  std::wstring out(sid);
  if (!path.empty()) out += L"\\" + std::wstring(path);
  return out;
}

bool SplitUsersPath(std::wstring_view usersPath, std::wstring& sid, std::wstring& path) {
  const size_t slash = usersPath.find(L'\\');
  const std::wstring_view head = usersPath.substr(0, slash);
  if (!IsUserHiveName(head)) return false;
  sid = head;
  path =
      slash == std::wstring_view::npos ? std::wstring() : std::wstring(usersPath.substr(slash + 1));
  return true;
}

TUserKeyAddress UserKeyAddress(IRegistry& registry, std::wstring_view sid, std::wstring_view path) {
  if (sid.empty() || SameSid(sid, registry.CurrentUserSid())) {
    return {TRegistryRoot::CurrentUser, std::wstring(path)};
  }
  return {TRegistryRoot::Users, UsersPath(sid, path)};
}

bool TUserHiveRegistry::Redirected() {
  return !FTarget.empty() && !SameSid(FTarget, FInner.ProcessUserSid());
}

void TUserHiveRegistry::SetHiveKey(const std::wstring& user, const std::wstring& keyName) {
  if (keyName.empty()) {
    FHiveKeys.erase(UpperAscii(user));
  } else {
    FHiveKeys[UpperAscii(user)] = keyName;
  }
}

bool TUserHiveRegistry::Map(TRegistryRoot& root, std::wstring& path) {
  if (root == TRegistryRoot::CurrentUser) {
    if (!Redirected()) return true;
    root = TRegistryRoot::Users;
    path = UsersPath(FTarget, path);
  }
  if (root != TRegistryRoot::Users) return true;
  const size_t slash = path.find(L'\\');
  const std::wstring head = UpperAscii(std::wstring_view(path).substr(0, slash));
  if (const auto loaded = FHiveKeys.find(head); loaded != FHiveKeys.end()) {
    path = slash == std::wstring::npos ? loaded->second : loaded->second + path.substr(slash);
    return true;
  }
  return head != UpperAscii(kDefaultProfileUser);
}

uint32_t TUserHiveRegistry::OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                    Handle& key) {
  std::wstring mapped(path);
  if (!Map(root, mapped)) return WinError::FileNotFound;
  return FInner.OpenKey(root, mapped, access, key);
}

uint32_t TUserHiveRegistry::CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                                      Handle& key) {
  std::wstring mapped(path);
  if (!Map(root, mapped)) return WinError::FileNotFound;
  return FInner.CreateKey(root, mapped, access, key);
}

uint32_t TUserHiveRegistry::DeleteEmptyKey(TRegistryRoot root, std::wstring_view path,
                                           uint32_t viewFlag) {
  // An empty path would name the whole hive.
  if (path.empty()) return WinError::InvalidParameter;
  std::wstring mapped(path);
  if (!Map(root, mapped)) return WinError::FileNotFound;
  return FInner.DeleteEmptyKey(root, mapped, viewFlag);
}

std::wstring TUserHiveRegistry::CurrentUserSid() {
  return FTarget.empty() ? FInner.ProcessUserSid() : FTarget;
}
