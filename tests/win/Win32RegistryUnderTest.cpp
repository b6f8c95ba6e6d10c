#include <gtest/gtest.h>

#include "../common/RegistryUnderTest.h"
#include "KeyAccess.h"
#include "platform/win32/Win32Registry.h"

std::unique_ptr<IRegistry> MakeRegistryUnderTest() { return std::make_unique<TWin32Registry>(); }

void MakeKeyReadOnly(IRegistry&, TRegistryRoot root, const std::wstring& path, uint32_t view) {
  const HKEY hive = root == TRegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  ASSERT_EQ(SetKeyAccessList(hive, path.c_str(), view, kReadOnlyKeyAccess), DWORD(ERROR_SUCCESS));
}
