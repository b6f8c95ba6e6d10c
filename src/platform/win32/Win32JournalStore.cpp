#include "Win32JournalStore.h"

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <climits>
#include <vector>

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32ProgramFiles.h"
#include "platform/win32/Win32SystemRestore.h"

namespace {

std::string Words(DWORD code) {
  std::string words = SystemErrorWords(code);
  return words.empty() ? "error " + std::to_string(code) : words;
}

[[noreturn]] void Raise(const std::wstring& path, const char* what, DWORD code) {
  throw EJournalError("the change journal " + ToUtf8(path) + " " + what + ": " + Words(code));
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
  return PathProblem(Win32PathFacts(path));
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
    if (const DWORD code = CreateSafeFolderCode(path); code != ERROR_SUCCESS) {
      Raise(path, "folder could not be created", code);
    }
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
  return AccountNameOfSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

TWin32JournaledPlatform::TWin32JournaledPlatform(std::string program, std::wstring folder,
                                                 TComModel schedulerApartment)
    : FSystem(schedulerApartment),
      FStore(std::move(folder)),
      FJournal(FStore, std::move(program), CurrentAccountName()),
      FJournaled(FSystem, FJournal) {}
