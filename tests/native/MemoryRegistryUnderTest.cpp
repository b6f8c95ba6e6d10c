#include "../common/RegistryUnderTest.h"
#include "platform/memory/MemoryRegistry.h"

std::unique_ptr<IRegistry> MakeRegistryUnderTest() { return std::make_unique<TMemoryRegistry>(); }

void MakeKeyReadOnly(IRegistry& registry, TRegistryRoot root, const std::wstring& path,
                     uint32_t view) {
  constexpr uint32_t kWriteRights = RegAccess::SetValue | RegAccess::CreateSubKey |
                                    RegAccess::Delete | 0x00040000 /* WRITE_DAC */;
  dynamic_cast<TMemoryRegistry&>(registry).FailOpen(
      root, path, view == RegAccess::Wow64_32Key ? TRegView::Reg32 : TRegView::Reg64,
      WinError::AccessDenied, kWriteRights);
}
