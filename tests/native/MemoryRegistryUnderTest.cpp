#include "../common/RegistryUnderTest.h"
#include "platform/memory/MemoryRegistry.h"

std::unique_ptr<IRegistry> MakeRegistryUnderTest() { return std::make_unique<TMemoryRegistry>(); }
