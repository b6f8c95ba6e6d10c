#include "../common/RegistryUnderTest.h"
#include "platform/win32/Win32Registry.h"

std::unique_ptr<IRegistry> MakeRegistryUnderTest() { return std::make_unique<TWin32Registry>(); }
