#include <gtest/gtest.h>

#include "platform/memory/MemoryRegistry.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;
constexpr auto CU = TRegistryRoot::CurrentUser;

struct TPathCase {
  TRegistryRoot Root;
  const wchar_t* Path;
  TRegView View;
  const wchar_t* Physical;
};

TEST(MemoryRegistry, RedirectsHklmSoftwareForThe32BitViewExceptSharedKeys) {
  const TPathCase cases[] = {
      {LM, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search", TRegView::Reg32,
       L"HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Search"},
      {LM, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search", TRegView::Reg64,
       L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search"},
      {LM, L"Software\\Policies\\Microsoft\\Windows\\DataCollection", TRegView::Reg32,
       L"HKLM\\Software\\Policies\\Microsoft\\Windows\\DataCollection"},
      {LM, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection",
       TRegView::Reg32,
       L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection"},
      {LM, L"SOFTWARE\\PoliciesX", TRegView::Reg32, L"HKLM\\SOFTWARE\\WOW6432Node\\PoliciesX"},
      {LM, L"SOFTWARE", TRegView::Reg32, L"HKLM\\SOFTWARE"},
      {LM, L"SOFTWARE\\WOW6432Node\\A", TRegView::Reg32, L"HKLM\\SOFTWARE\\WOW6432Node\\A"},
      {LM, L"SYSTEM\\CurrentControlSet\\Services\\NlaSvc", TRegView::Reg32,
       L"HKLM\\SYSTEM\\CurrentControlSet\\Services\\NlaSvc"},
      {CU, L"SOFTWARE\\Microsoft\\Siuf\\Rules", TRegView::Reg32,
       L"HKCU\\SOFTWARE\\Microsoft\\Siuf\\Rules"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TMemoryRegistry::PhysicalPath(c.Root, c.Path, c.View), c.Physical);
  }
}

TEST(MemoryRegistry, KeysAndValueNamesIgnoreLetterCase) {
  TMemoryRegistry reg;
  reg.PutDword(CU, L"Software\\A", TRegView::Reg64, L"Value", 4);
  EXPECT_EQ(reg.GetDword(CU, L"SOFTWARE\\a", TRegView::Reg64, L"VALUE"), 4u);
}

TEST(MemoryRegistry, RefusesBadAccessRequests) {
  TMemoryRegistry reg;
  reg.AddKey(CU, L"Software\\A", TRegView::Reg64);
  IRegistry::Handle handle = 0;
  EXPECT_EQ(reg.OpenKey(CU, L"Software\\A", RegAccess::AllAccess | RegAccess::ViewMask, handle),
            WinError::InvalidParameter)
      << "both view flags";
  EXPECT_EQ(reg.OpenKey(CU, L"\\Software\\A", RegAccess::AllAccess, handle),
            WinError::InvalidParameter)
      << "a path must be relative to its root";
  EXPECT_EQ(reg.OpenKey(CU, L"Software\\B", RegAccess::AllAccess, handle), WinError::FileNotFound);

  TRegKey readOnly;
  ASSERT_EQ(OpenRegKey(reg, CU, L"Software\\A", RegAccess::ExistenceTest, readOnly), 0u);
  const auto bytes = std::vector<uint8_t>{1, 0, 0, 0};
  EXPECT_EQ(readOnly.Set(L"V", RegType::Dword, bytes), WinError::AccessDenied);
  readOnly.Reset();
  EXPECT_EQ(reg.OpenHandles(), 0u);
}

TEST(MemoryRegistry, OpenFaultCanDenyWritingWhileAllowingReading) {
  TMemoryRegistry reg;
  reg.AddKey(LM, L"SOFTWARE\\Policies\\A", TRegView::Reg64);
  reg.FailOpen(LM, L"SOFTWARE\\Policies\\A", TRegView::Reg64, WinError::AccessDenied,
               RegAccess::SetValue);
  EXPECT_TRUE(RegKeyExists(reg, LM, L"SOFTWARE\\Policies\\A", RegAccess::Wow64_64Key));
  TRegKey key;
  EXPECT_EQ(OpenRegKey(reg, LM, L"SOFTWARE\\Policies\\A",
                       RegAccess::AllAccess | RegAccess::Wow64_32Key, key),
            WinError::AccessDenied)
      << "a shared key refuses in both views";
}

}  // namespace
