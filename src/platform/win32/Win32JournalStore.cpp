#include "Win32JournalStore.h"

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <climits>
#include <vector>

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32SystemRestore.h"

namespace {

// SYSTEM and Administrators full control, inherited by everything inside; nothing inherited from
// the program-data folder above (where every user may create folders).
constexpr wchar_t kFolderSecurity[] = L"O:BAG:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Every right that lets a holder change, replace or delete what the journal says.
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                               FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                               WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

std::string Words(DWORD code) {
  std::string words = SystemErrorWords(code);
  return words.empty() ? "error " + std::to_string(code) : words;
}

[[noreturn]] void Raise(const std::wstring& path, const char* what, DWORD code) {
  throw EJournalError("the change journal " + ToUtf8(path) + " " + what + ": " + Words(code));
}

std::string SidName(PSID sid) {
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

void CreateSafeFolder(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  TLocalMemory<void> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kFolderSecurity, SDDL_REVISION_1,
                                                            descriptor.Put(), nullptr)) {
    Raise(path, "folder's access list could not be made", GetLastError());
  }
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.Get(), FALSE};
  if (!CreateDirectoryW(path.c_str(), &attributes) && GetLastError() != ERROR_ALREADY_EXISTS) {
    Raise(path, "folder could not be created", GetLastError());
  }
}

std::wstring ParentOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::wstring DefaultJournalFolder() {
  TCoTaskMemory<wchar_t> known;
  std::wstring base;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, known.Put()))) {
    base = known.Get();
  } else {
    base = L"C:\\ProgramData";
  }
  return base + L"\\Stillmark\\Journal";
}

std::string JournalPathProblem(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "it is a link or reparse point";
  PSID owner = nullptr;
  PACL dacl = nullptr;
  TLocalMemory<void> descriptor;
  const DWORD rc = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &dacl, nullptr, descriptor.Put());
  if (rc != ERROR_SUCCESS) return "its access list cannot be read: " + Words(rc);
  if (!owner || (!IsTrusted(owner) && !IsElevatedUser(owner))) {
    return "it is owned by " + (owner ? SidName(owner) : std::string("nobody")) +
           ", not by SYSTEM or Administrators";
  }
  if (!dacl) return "it has no access list, so everyone can write it";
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
      return SidName(sid) + " can write it";
    }
  }
  return {};
}

TWin32JournalStore::TWin32JournalStore(std::wstring folder)
    : FFolder(folder.empty() ? DefaultJournalFolder() : std::move(folder)) {}

std::string TWin32JournalStore::Location() { return ToUtf8(FFolder); }

std::wstring TWin32JournalStore::PathOf(const std::string& name) const {
  return FFolder + L"\\" + FromUtf8(name);
}

void TWin32JournalStore::CheckFile(const std::wstring& path) const {
  if (std::string problem = JournalPathProblem(path); !problem.empty()) {
    throw EJournalError("the change journal " + ToUtf8(path) + " is not safe to use: " + problem);
  }
}

void TWin32JournalStore::Prepare() {
  std::lock_guard lock(FLock);
  // The program's folder first: one a user made in its place beforehand must not be used.
  for (const std::wstring& path : {ParentOf(FFolder), FFolder}) {
    CreateSafeFolder(path);
    if (std::string problem = JournalPathProblem(path); !problem.empty()) {
      throw EJournalError("the change journal folder " + ToUtf8(path) +
                          " is not safe to use: " + problem);
    }
  }
}

void TWin32JournalStore::Lock(std::chrono::milliseconds wait) {
  std::lock_guard lock(FLock);
  if (FLockFile) return;
  const std::wstring path = PathOf("journal.lock");
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) CheckFile(path);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    FLockFile.Reset(FileHandleOrNull(
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
    if (FLockFile) return;
    const DWORD code = GetLastError();
    if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION) {
      Raise(path, "could not be opened", code);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw EJournalBusy("the change journal " + ToUtf8(path) + " is held by another run");
    }
    Sleep(50);
  }
}

void TWin32JournalStore::Unlock() {
  std::lock_guard lock(FLock);
  // Between runs the files are not held open: another process's run may then write them.
  FAppending.clear();
  FLockFile.Reset();
}

std::vector<std::string> TWin32JournalStore::Files() {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  TFindHandle search(FileHandleOrNull(FindFirstFileW((FFolder + L"\\*.log").c_str(), &found)));
  if (!search) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      names.push_back(ToUtf8(found.cFileName));
    }
  } while (FindNextFileW(search.Get(), &found));
  return names;
}

std::optional<std::string> TWin32JournalStore::Read(const std::string& name) {
  const std::wstring path = PathOf(name);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  CheckFile(path);
  TKernelHandle file(FileHandleOrNull(CreateFileW(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
  if (!file) Raise(path, "could not be opened", GetLastError());
  std::string text;
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr)) {
      Raise(path, "could not be read", GetLastError());
    }
    if (read == 0) break;
    text.append(buffer, read);
  }
  return text;
}

void TWin32JournalStore::Append(const std::string& name, std::string_view text) {
  std::lock_guard lock(FLock);
  const std::wstring path = PathOf(name);
  TKernelHandle& file = FAppending[name];
  if (!file) {
    CheckFile(path);
    file.Reset(FileHandleOrNull(
        CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
    if (!file) Raise(path, "could not be opened for writing", GetLastError());
  }
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = left > INT_MAX ? INT_MAX : static_cast<DWORD>(left);
    if (!WriteFile(file.Get(), data, chunk, &written, nullptr) || written == 0) {
      const DWORD code = GetLastError();
      file.Reset();
      Raise(path, "could not be written", code);
    }
    data += written;
    left -= written;
  }
  // Write-ahead: the record must be on the disk before the change it describes is made.
  if (!FlushFileBuffers(file.Get())) {
    const DWORD code = GetLastError();
    file.Reset();
    Raise(path, "could not be flushed to the disk", code);
  }
}

void TWin32JournalStore::Replace(const std::string& name, std::string_view text) {
  std::lock_guard lock(FLock);
  FAppending.erase(name);
  const std::wstring path = PathOf(name);
  const std::wstring temporary = path + L".new";
  {
    TKernelHandle file(
        FileHandleOrNull(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file) Raise(temporary, "could not be created", GetLastError());
    DWORD written = 0;
    if (text.size() > INT_MAX ||
        !WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size() || !FlushFileBuffers(file.Get())) {
      const DWORD code = GetLastError();
      file.Reset();
      DeleteFileW(temporary.c_str());
      Raise(temporary, "could not be written", code);
    }
  }
  if (!MoveFileExW(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Raise(path, "could not be replaced", GetLastError());
  }
}

void TWin32JournalStore::Rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(FLock);
  FAppending.erase(from);
  FAppending.erase(to);
  if (!MoveFileExW(PathOf(from).c_str(), PathOf(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    Raise(PathOf(from), "could not be kept aside", GetLastError());
  }
}

std::string CurrentAccountName() {
  TKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return {};
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<uint8_t> buffer(size);
  if (size == 0 || !GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) {
    return {};
  }
  return SidName(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

TWin32JournaledPlatform::TWin32JournaledPlatform(std::string program, std::wstring folder,
                                                 TComModel schedulerApartment)
    : FSystem(schedulerApartment),
      FStore(std::move(folder)),
      FJournal(FStore, std::move(program), CurrentAccountName()),
      FJournaled(FSystem, FJournal) {}
