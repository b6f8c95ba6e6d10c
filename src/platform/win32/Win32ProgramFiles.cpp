#include "Win32ProgramFiles.h"

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <vector>

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32SystemRestore.h"

namespace {

// SYSTEM and Administrators full control, inherited by everything inside; nothing inherited from
// the folder above.
constexpr wchar_t kFolderSecurity[] = L"O:BAG:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Every right that lets a holder change, replace or delete what is in a file or folder.
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                               FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                               WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

std::string Words(DWORD code) {
  std::string words = SystemErrorWords(code);
  return words.empty() ? "error " + std::to_string(code) : words;
}

}  // namespace

std::string AccountNameOfSid(PSID sid) {
  wchar_t name[256];
  wchar_t domain[256];
  DWORD nameSize = 256;
  DWORD domainSize = 256;
  SID_NAME_USE use{};
  if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
    return ToUtf8(domainSize ? std::wstring(domain) + L"\\" + name : std::wstring(name));
  }
  TLocalMemory<wchar_t> text;
  if (ConvertSidToStringSidW(sid, text.Put())) return ToUtf8(text.Get());
  return "an unknown account";
}

namespace {

// The elevated account running us: under an elevated token a new file may be owned by the user
// rather than by Administrators, and that user is an administrator.
bool IsElevatedUser(PSID sid) {
  TKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof(elevation), &size) ||
      !elevation.TokenIsElevated) {
    return false;
  }
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<uint8_t> buffer(size);
  if (size == 0 || !GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) {
    return false;
  }
  return EqualSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, sid) != FALSE;
}

bool IsTrusted(PSID sid) {
  return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

[[noreturn]] void Raise(const std::wstring& path, const char* call, DWORD code) {
  throw EOSError(ToUtf8(path), call, code);
}

std::wstring KnownFolder(const KNOWNFOLDERID& id, const wchar_t* fallback) {
  TCoTaskMemory<wchar_t> known;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, known.Put()))) return known.Get();
  return fallback;
}

}  // namespace

TPathFacts Win32PathFacts(const std::wstring& path) {
  TPathFacts facts;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return facts;
  facts.Exists = true;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    facts.Link = true;
    return facts;
  }
  PSID owner = nullptr;
  PACL dacl = nullptr;
  TLocalMemory<void> descriptor;
  const DWORD rc = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &dacl, nullptr, descriptor.Put());
  if (rc != ERROR_SUCCESS) {
    facts.ReadError = Words(rc);
    return facts;
  }
  facts.Owner = owner ? AccountNameOfSid(owner) : std::string();
  facts.OwnerTrusted = owner && (IsTrusted(owner) || IsElevatedUser(owner));
  facts.HasAccessList = dacl != nullptr;
  if (!dacl) return facts;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(dacl, i, &entry)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
      continue;
    }
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    PSID sid = &allowed->SidStart;
    // The elevated user is accepted as the owner, who may rewrite the list anyway: its own
    // entry adds nothing (Wine gives the creator one whatever list was asked for).
    if ((allowed->Mask & kWriteRights) != 0 && !IsTrusted(sid) && !IsElevatedUser(sid)) {
      facts.OtherWriter = AccountNameOfSid(sid);
      break;
    }
  }
  return facts;
}

DWORD CreateSafeFolderCode(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return ERROR_SUCCESS;
  TLocalMemory<void> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kFolderSecurity, SDDL_REVISION_1,
                                                            descriptor.Put(), nullptr)) {
    return GetLastError();
  }
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.Get(), FALSE};
  if (!CreateDirectoryW(path.c_str(), &attributes) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return GetLastError();
  }
  return ERROR_SUCCESS;
}

std::wstring TWin32ProgramFiles::ProgramFilesFolder() {
  // From the known folder, not from the environment, which the caller of an elevated program
  // controls.
  return KnownFolder(FOLDERID_ProgramFiles, L"C:\\Program Files");
}

std::wstring TWin32ProgramFiles::RunningProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) Raise(L"the running program", "GetModuleFileNameW", GetLastError());
    if (length < buffer.size()) {
      std::wstring path(buffer.data(), length);
      return path.substr(0, path.find_last_of(L'\\'));
    }
    buffer.resize(buffer.size() * 2);
  }
}

void TWin32ProgramFiles::CreateSafeFolder(const std::wstring& path) {
  if (const DWORD code = CreateSafeFolderCode(path); code != ERROR_SUCCESS) {
    Raise(path, "CreateDirectoryW", code);
  }
}

void TWin32ProgramFiles::CopyOver(const std::wstring& from, const std::wstring& to) {
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) Raise(to, "CopyFileW", GetLastError());
}

bool TWin32ProgramFiles::Remove(const std::wstring& path) {
  if (DeleteFileW(path.c_str())) return true;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
  Raise(path, "DeleteFileW", code);
}

bool TWin32ProgramFiles::RemoveEmptyFolder(const std::wstring& path) {
  return RemoveDirectoryW(path.c_str()) != FALSE;
}
