// The change journal's folder on the real file system: created for SYSTEM and Administrators
// alone, and refused, naming the path, when others could write or own it or when it is a link.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <string>

#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32JournalStore.h"

namespace {

// A folder of its own for each test, with the program's folder and the journal below it.
std::wstring FreshBase() {
  static int counter = 0;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring base = std::wstring(temp) + L"journal-test-" +
                            std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(counter++);
  CreateDirectoryW(base.c_str(), nullptr);
  return base;
}

bool CreateFolderWith(const std::wstring& path, const wchar_t* sddl) {
  TLocalMemory<void> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, descriptor.Put(),
                                                            nullptr)) {
    return false;
  }
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.Get(), FALSE};
  return CreateDirectoryW(path.c_str(), &attributes) != FALSE;
}

// Whether this file system keeps the access list a folder is created with (Wine keeps none: it
// gives the creator full control whatever was asked), without which nothing here can be shown.
bool KeepsAccessLists() {
  const std::wstring probe = FreshBase() + L"\\probe";
  if (!CreateFolderWith(probe, L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)")) return false;
  PACL dacl = nullptr;
  TLocalMemory<void> descriptor;
  if (GetNamedSecurityInfoW(probe.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, descriptor.Put()) != ERROR_SUCCESS ||
      !dacl || dacl->AceCount == 0) {
    return false;
  }
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(dacl, i, &entry)) return false;
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
    if (!IsWellKnownSid(sid, WinLocalSystemSid) &&
        !IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
      return false;
  }
  return true;
}

#define SKIP_WITHOUT_ACCESS_LISTS()                                                      \
  if (!KeepsAccessLists())                                                               \
  GTEST_SKIP() << "this file system keeps no access list on folders (Wine): checked on " \
                  "Windows only"

std::string PrepareError(TWin32JournalStore& store) {
  try {
    store.Prepare();
  } catch (const EJournalError& error) {
    return error.what();
  }
  return {};
}

TEST(Win32JournalStore, CreatesItsFoldersForSystemAndAdministratorsAlone) {
  SKIP_WITHOUT_ACCESS_LISTS();
  const std::wstring base = FreshBase();
  const std::wstring folder = base + L"\\Stillmark\\Journal";
  TWin32JournalStore store(folder);
  ASSERT_EQ(PrepareError(store), "");
  for (const std::wstring& path : {base + L"\\Stillmark", folder}) {
    SCOPED_TRACE(ToUtf8(path));
    PACL dacl = nullptr;
    TLocalMemory<void> descriptor;
    ASSERT_EQ(GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, descriptor.Put()),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(dacl, nullptr);
    bool system = false;
    bool administrators = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
      void* entry = nullptr;
      ASSERT_TRUE(GetAce(dacl, i, &entry));
      PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
      system = system || IsWellKnownSid(sid, WinLocalSystemSid);
      administrators = administrators || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
      EXPECT_TRUE(IsWellKnownSid(sid, WinLocalSystemSid) ||
                  IsWellKnownSid(sid, WinBuiltinAdministratorsSid));
    }
    EXPECT_TRUE(system && administrators);
    EXPECT_EQ(JournalPathProblem(path), "");
  }

  // Appends reach the file, a replacement takes its place whole, a file is kept aside by name.
  store.Append("runs.log", "one\n");
  store.Append("runs.log", "two\n");
  EXPECT_EQ(store.Read("runs.log"), "one\ntwo\n");
  EXPECT_EQ(JournalPathProblem(folder + L"\\runs.log"), "");
  store.Replace("runs.log", "three\n");
  store.Append("runs.log", "four\n");
  EXPECT_EQ(store.Read("runs.log"), "three\nfour\n");
  store.Rename("runs.log", "runs.damaged-1.log");
  EXPECT_FALSE(store.Read("runs.log"));
  EXPECT_EQ(store.Files(), std::vector<std::string>{"runs.damaged-1.log"});
}

TEST(Win32JournalStore, RefusesAFolderOthersCanWriteOrOwn) {
  SKIP_WITHOUT_ACCESS_LISTS();
  const struct {
    const char* Name;
    const wchar_t* Security;
    const char* Reason;
  } cases[] = {
      {"users may write", L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)",
       "can write it"},
      {"everyone may add files", L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x2;;;WD)",
       "can write it"},
      {"no access list", L"O:BAD:NO_ACCESS_CONTROL", "no access list"},
      {"owned by users", L"O:BUD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", "owned by"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::wstring base = FreshBase();
    // Made beforehand by someone else, in the program's place.
    ASSERT_TRUE(CreateFolderWith(base + L"\\Stillmark", c.Security)) << GetLastError();
    TWin32JournalStore store(base + L"\\Stillmark\\Journal");
    const std::string error = PrepareError(store);
    EXPECT_NE(error.find("the change journal folder " + ToUtf8(base) + "\\Stillmark is not safe"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    // Nothing was made inside it.
    EXPECT_EQ(GetFileAttributesW((base + L"\\Stillmark\\Journal").c_str()),
              INVALID_FILE_ATTRIBUTES);
  }
}

TEST(Win32JournalStore, RefusesALinkInItsPlace) {
  SKIP_WITHOUT_ACCESS_LISTS();
  const std::wstring base = FreshBase();
  const std::wstring elsewhere = base + L"\\elsewhere";
  ASSERT_TRUE(CreateFolderWith(elsewhere, L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"));
  if (!CreateSymbolicLinkW((base + L"\\Stillmark").c_str(), elsewhere.c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY)) {
    GTEST_SKIP() << "no symbolic links here: " << GetLastError();
  }
  TWin32JournalStore store(base + L"\\Stillmark\\Journal");
  const std::string error = PrepareError(store);
  EXPECT_NE(error.find("is not safe to use: it is a link or reparse point"), std::string::npos)
      << error;
}

// Two processes' stores on one folder: while one holds the lock the other waits, then is told the
// journal is busy; once it is let go, nothing of the first is held open any more.
TEST(Win32JournalStore, TheLockIsHeldOnlyWhileARunWrites) {
  const std::wstring folder = FreshBase() + L"\\Stillmark\\Journal";
  TWin32JournalStore first(folder);
  TWin32JournalStore second(folder);
  ASSERT_EQ(PrepareError(first), "");
  first.Lock(std::chrono::milliseconds(0));
  first.Append("runs.log", "one\n");
  EXPECT_THROW(second.Lock(std::chrono::milliseconds(200)), EJournalBusy);
  first.Unlock();
  second.Lock(std::chrono::milliseconds(0));
  // The first store's file handle went with its lock: the file can be replaced and appended.
  second.Replace("runs.log", "two\n");
  second.Append("runs.log", "three\n");
  EXPECT_EQ(second.Read("runs.log"), "two\nthree\n");
  EXPECT_THROW(first.Lock(std::chrono::milliseconds(0)), EJournalBusy);
  second.Unlock();
  first.Lock(std::chrono::milliseconds(0));
  first.Unlock();
}

}  // namespace
