#include "Win32Platform.h"

#include <windows.h>
// After windows.h.
#include <sddl.h>
#include <wtsapi32.h>

#include "platform/win32/Win32Handles.h"

namespace {

using TVerifyVersionInfoW = BOOL(WINAPI*)(LPOSVERSIONINFOEXW, DWORD, DWORDLONG);
using TVerSetConditionMask = ULONGLONG(WINAPI*)(ULONGLONG, DWORD, BYTE);

BOOL WINAPI VerifyVersionInfoStub(LPOSVERSIONINFOEXW, DWORD, DWORDLONG) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

ULONGLONG WINAPI VerSetConditionMaskStub(ULONGLONG mask, DWORD, BYTE) { return mask; }

template <typename T>
T Lookup(const char* name, T stub) {
  HMODULE kernel = GetModuleHandleW(L"Kernel32.dll");
  FARPROC found = kernel ? GetProcAddress(kernel, name) : nullptr;
  return found ? reinterpret_cast<T>(reinterpret_cast<void*>(found)) : stub;
}

constexpr wchar_t kSystemSid[] = L"S-1-5-18";

std::wstring ShellOwnerSid() {
  const HWND shell = GetShellWindow();
  if (!shell) return {};
  DWORD shellProcess = 0;
  GetWindowThreadProcessId(shell, &shellProcess);
  DWORD shellSession = 0;
  DWORD ownSession = 0;
  if (shellProcess == 0 || !ProcessIdToSessionId(shellProcess, &shellSession) ||
      !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) || shellSession != ownSession) {
    return {};
  }
  TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellProcess));
  TKernelHandle token;
  if (!process || !OpenProcessToken(process.Get(), TOKEN_QUERY, token.Put())) return {};
  return Win32TokenUserSid(token.Get());
}

// WTSQueryUserToken answers only a caller that runs as SYSTEM.
std::wstring SessionUserSid() {
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
  // Services run in session 0, where no one signs in: the person is at the console.
  if (session == 0) session = WTSGetActiveConsoleSessionId();
  TKernelHandle token;
  if (session == 0xFFFFFFFF || !WTSQueryUserToken(session, token.Put())) return {};
  return Win32TokenUserSid(token.Get());
}

}  // namespace

TSessionUsers Win32SessionUsers() {
  TSessionUsers users;
  users.Process = Win32ProcessUserSid();
  users.Interactive = ShellOwnerSid();
  if (users.Interactive.empty() && users.Process == kSystemSid)
    users.Interactive = SessionUserSid();
  return users;
}

std::wstring Win32AccountName(const std::wstring& sid) {
  TLocalMemory<void> binary;
  if (!ConvertStringSidToSidW(sid.c_str(), binary.Put())) return sid;
  wchar_t name[256];
  wchar_t domain[256];
  DWORD nameSize = 256;
  DWORD domainSize = 256;
  SID_NAME_USE use{};
  if (!LookupAccountSidW(nullptr, binary.Get(), name, &nameSize, domain, &domainSize, &use)) {
    return sid;
  }
  return domainSize ? std::wstring(domain) + L"\\" + name : std::wstring(name);
}

TWin32Platform::TWin32Platform(TComModel schedulerApartment)
    : FUsers(Win32SessionUsers()), FTaskScheduler(schedulerApartment) {
  FUserHive.SetTarget(InteractiveUserHive(FUsers));
}

bool Win32IsWindows10OrGreater() {
  // Looked up once; the addresses stay valid for the life of the process.
  static const TVerifyVersionInfoW verify =
      Lookup<TVerifyVersionInfoW>("VerifyVersionInfoW", &VerifyVersionInfoStub);
  static const TVerSetConditionMask setMask =
      Lookup<TVerSetConditionMask>("VerSetConditionMask", &VerSetConditionMaskStub);

  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  info.dwMajorVersion = 10;
  info.dwMinorVersion = 0;
  info.wServicePackMajor = 0;
  ULONGLONG mask = 0;
  mask = setMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = setMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = setMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return verify(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != 0;
}

bool TWin32Platform::IsWindows10OrGreater() { return Win32IsWindows10OrGreater(); }

void StartProcess() {
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  WindowsMajorVersion();
}

unsigned long WindowsMajorVersion() {
  static const DWORD major = [] {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionExW(&info) ? info.dwMajorVersion : 0;
  }();
  return major;
}
