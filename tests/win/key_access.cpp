// key_access KEY SDDL: sets the access list of a key of HKEY_LOCAL_MACHINE (64-bit view) from
// SDDL, for the end-to-end tests: "D:P(A;;KR;;;WD)" lets everyone read and nobody write,
// "D:P(A;;KA;;;WD)" gives everyone every right back. Exit 0 when set, 1 with the reason on
// stderr.
#include "platform/win32/Win32Handles.h"
// After windows.h.
#include <sddl.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: key_access KEY-UNDER-HKLM SDDL\n", stderr);
    return 2;
  }
  TKeyHandle key;
  LSTATUS rc =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, argv[1], 0, WRITE_DAC | KEY_WOW64_64KEY, key.Put());
  if (rc != ERROR_SUCCESS) {
    std::fprintf(stderr, "key_access: RegOpenKeyExW failed with %ld\n", static_cast<long>(rc));
    return 1;
  }
  PSECURITY_DESCRIPTOR raw = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(argv[2], SDDL_REVISION_1, &raw,
                                                            nullptr)) {
    std::fprintf(stderr, "key_access: bad SDDL (%lu)\n", GetLastError());
    return 1;
  }
  const TLocalMemory<void> descriptor(raw);
  rc = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get());
  if (rc != ERROR_SUCCESS) {
    std::fprintf(stderr, "key_access: RegSetKeySecurity failed with %ld\n", static_cast<long>(rc));
    return 1;
  }
  return 0;
}
