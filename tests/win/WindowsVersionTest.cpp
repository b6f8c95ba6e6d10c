#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/Win32Platform.h"

namespace {

std::wstring BesideThisExe(const std::wstring& name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, length);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

DWORD RunAndWait(const std::wstring& exe) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
    return 99;
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 99;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(WindowsVersion, IsWindows10OnlyWithTheManifestEntry) {
  EXPECT_EQ(RunAndWait(BesideThisExe(L"version_probe_win10.exe")), 1u);
  EXPECT_EQ(RunAndWait(BesideThisExe(L"version_probe_plain.exe")), 0u);
}

TEST(WindowsVersion, ThisSuiteDeclaresWindows10) {
  EXPECT_TRUE(Win32IsWindows10OrGreater());
  TWin32Platform platform;
  EXPECT_TRUE(platform.IsWindows10OrGreater());
}

}  // namespace
