// Sets a registry key's access list from SDDL, for tests that need a key the program may read but
// not change: "D:P(A;;KR;;;WD)" lets everyone read and nobody write, whatever the parent grants.
#pragma once

#include <windows.h>
// After windows.h.
#include <sddl.h>

#include "platform/win32/Win32Handles.h"

inline constexpr wchar_t kReadOnlyKeyAccess[] = L"D:P(A;;KR;;;WD)";

// The system's code: ERROR_SUCCESS once the list is set.
inline DWORD SetKeyAccessList(HKEY hive, const wchar_t* path, REGSAM view, const wchar_t* sddl) {
  TKeyHandle key;
  LSTATUS rc = RegOpenKeyExW(hive, path, 0, WRITE_DAC | view, key.Put());
  if (rc != ERROR_SUCCESS) return DWORD(rc);
  TLocalMemory<void> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, descriptor.Put(),
                                                            nullptr)) {
    return GetLastError();
  }
  return DWORD(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get()));
}
