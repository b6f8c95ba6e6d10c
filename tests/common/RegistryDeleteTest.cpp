// Deleting through the registry seam, against each backend: a value goes alone, a key goes only
// while it is empty, and each view deletes what it sees.
#include <gtest/gtest.h>

#include "RegistryUnderTest.h"

namespace {

constexpr uint32_t V32 = RegAccess::Wow64_32Key;
constexpr uint32_t V64 = RegAccess::Wow64_64Key;
constexpr auto LM = TRegistryRoot::LocalMachine;

TEST(RegistryDelete, ValueGoesAloneAndAbsentOneIsNotFound) {
  auto registry = MakeRegistryUnderTest();
  const std::wstring key = UniqueKey(L"SOFTWARE\\Policies");
  SeedDword(*registry, LM, key, V64, L"Gone", 1);
  SeedDword(*registry, LM, key, V64, L"Kept", 2);
  TRegKey opened;
  ASSERT_EQ(OpenRegKey(*registry, LM, key, RegAccess::SetValue | V64, opened), WinError::Success);
  EXPECT_EQ(registry->DeleteValue(opened.Get(), L"Gone"), WinError::Success);
  EXPECT_EQ(registry->DeleteValue(opened.Get(), L"Gone"), WinError::FileNotFound);
  EXPECT_FALSE(ReadValue(*registry, LM, key, V64, L"Gone"));
  EXPECT_EQ(ReadDword(*registry, LM, key, V64, L"Kept"), 2u);
}

TEST(RegistryDelete, KeyGoesOnlyWhileEmptyInTheViewAsked) {
  auto registry = MakeRegistryUnderTest();
  // Redirected: each view has a key of its own.
  const std::wstring key = UniqueKey(L"SOFTWARE");
  SeedDword(*registry, LM, key, V32, L"Value", 1);
  SeedDword(*registry, LM, key + L"\\Sub", V64, L"Value", 1);

  EXPECT_EQ(registry->DeleteEmptyKey(LM, key, V32), WinError::DirNotEmpty);
  EXPECT_EQ(registry->DeleteEmptyKey(LM, key, V64), WinError::DirNotEmpty);
  {
    TRegKey opened;
    ASSERT_EQ(OpenRegKey(*registry, LM, key, RegAccess::SetValue | V32, opened), WinError::Success);
    ASSERT_EQ(registry->DeleteValue(opened.Get(), L"Value"), WinError::Success);
  }
  EXPECT_EQ(registry->DeleteEmptyKey(LM, key, V32), WinError::Success);
  EXPECT_FALSE(RegKeyExists(*registry, LM, key, V32));
  EXPECT_TRUE(RegKeyExists(*registry, LM, key + L"\\Sub", V64));

  {
    TRegKey opened;
    ASSERT_EQ(OpenRegKey(*registry, LM, key + L"\\Sub", RegAccess::SetValue | V64, opened),
              WinError::Success);
    ASSERT_EQ(registry->DeleteValue(opened.Get(), L"Value"), WinError::Success);
  }
  EXPECT_EQ(registry->DeleteEmptyKey(LM, key + L"\\Sub", V64), WinError::Success);
  EXPECT_EQ(registry->DeleteEmptyKey(LM, key, V64), WinError::Success);
  EXPECT_EQ(registry->DeleteEmptyKey(LM, key, V64), WinError::FileNotFound);
}

}  // namespace
