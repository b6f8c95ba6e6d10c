// key_access KEY [SDDL]: gives a registry key (HKCU\... or HKLM\..., 64-bit view) an access list,
// by default one that lets everyone read it and nobody change it. The end-to-end tests use it to
// make the program's settings key read-only. Exit code 0, or the system's error code.
#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include <cwchar>

#include "KeyAccess.h"

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 2 || count > 3) return ERROR_INVALID_PARAMETER;
  const wchar_t* path = args[1];
  HKEY hive = nullptr;
  if (_wcsnicmp(path, L"HKCU\\", 5) == 0) hive = HKEY_CURRENT_USER;
  if (_wcsnicmp(path, L"HKLM\\", 5) == 0) hive = HKEY_LOCAL_MACHINE;
  const DWORD rc = hive ? SetKeyAccessList(hive, path + 5, KEY_WOW64_64KEY,
                                           count == 3 ? args[2] : kReadOnlyKeyAccess)
                        : DWORD(ERROR_INVALID_PARAMETER);
  LocalFree(args);
  return int(rc);
}
