// The kernel, module, service-manager, registry and file-search handle kinds, each declared once on
// TUniqueHandle.
#pragma once

#include <windows.h>
// After windows.h.
#include <objbase.h>

#include "platform/win32/UniqueHandle.h"

using TKernelHandle = TUniqueHandle<HANDLE, &CloseHandle>;
using TScHandle = TUniqueHandle<SC_HANDLE, &CloseServiceHandle>;
using TKeyHandle = TUniqueHandle<HKEY, &RegCloseKey>;
using TModuleHandle = TUniqueHandle<HMODULE, &FreeLibrary>;
// FindFirstFileW fails with INVALID_HANDLE_VALUE: pass it through FileHandleOrNull.
using TFindHandle = TUniqueHandle<HANDLE, &FindClose>;
// Memory a COM or shell call allocated for the caller (SHGetKnownFolderPath's path).
template <typename T>
using TCoTaskMemory = TUniqueHandle<T*, &CoTaskMemFree>;
// Memory the system allocated for the caller with LocalAlloc (FormatMessageW's buffer).
template <typename T>
using TLocalMemory = TUniqueHandle<T*, &LocalFree>;

// CreateFileW fails with INVALID_HANDLE_VALUE; the owner's empty value is null.
inline HANDLE FileHandleOrNull(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}
