// The settings store against the in-memory registry.
#include <gtest/gtest.h>

#include "kit/KySettings.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/memory/MemoryRegistry.h"

namespace {

constexpr auto CU = TRegistryRoot::CurrentUser;
constexpr auto V64 = TRegView::Reg64;
const std::wstring kKey = L"SOFTWARE\\Corvane\\Stillmark";

class KySettingsTest : public ::testing::Test {
 protected:
  TMemoryRegistry FReg;
  std::unique_ptr<TKySettings> FStore = MakeStore();

  std::unique_ptr<TKySettings> MakeStore(const std::wstring& bundle = L"Stillmark") {
    auto store = std::make_unique<TKySettings>(nullptr, &FReg);
    store->SetBundleName(bundle);
    return store;
  }
  std::optional<TRegValue> Stored(const std::wstring& name, const std::wstring& key = kKey) {
    return FReg.Get(CU, key, V64, name);
  }
};

TEST_F(KySettingsTest, ReadingAloneCreatesTheUnclassedKeyAndAnswersDefaults) {
  TKySettings store(nullptr, &FReg);
  EXPECT_EQ(store.BundleName(), L"Unclassed");
  EXPECT_TRUE(FReg.Accesses().empty()) << "no registry access before the first read or write";
  EXPECT_EQ(store.Read(L"Name", L"fallback"), L"fallback");
  EXPECT_EQ(store.Read(L"Number", 42), 42);
  EXPECT_TRUE(store.Read(L"Flag", true));
  EXPECT_TRUE(FReg.HasKey(CU, L"SOFTWARE\\Corvane\\Unclassed", V64));
  for (const auto& access : FReg.Accesses()) {
    EXPECT_EQ(access.Root, CU);
    EXPECT_EQ(access.Path, L"SOFTWARE\\Corvane\\Unclassed");
    if (access.Call == "RegCreateKeyExW") {
      EXPECT_EQ(access.Access, 0xF013Fu);
    }
  }
}

TEST_F(KySettingsTest, WritesAreReadBackWithTheirTypes) {
  FStore->Write(L"Text", L"hello");
  FStore->Write(L"Number", -7);
  FStore->Write(L"HIGH_CONTRAST", true);
  FStore->Write(L"Windows10Nag", false);
  EXPECT_EQ(FStore->Read(L"Text", L""), L"hello");
  EXPECT_EQ(FStore->Read(L"Number", 0), -7);
  EXPECT_TRUE(FStore->Read(L"HIGH_CONTRAST", false));
  EXPECT_FALSE(FStore->Read(L"Windows10Nag", true));
  EXPECT_EQ(Stored(L"Text")->Type, RegType::Sz);
  EXPECT_EQ(FReg.GetDword(CU, kKey, V64, L"HIGH_CONTRAST"), 1u);
  EXPECT_EQ(FReg.GetDword(CU, kKey, V64, L"Windows10Nag"), 0u);
  EXPECT_EQ(FReg.GetDword(CU, kKey, V64, L"Number"), 0xFFFFFFF9u);
}

TEST_F(KySettingsTest, OnlyAValueOfTheWantedTypeIsRead) {
  FReg.PutString(CU, kKey, V64, L"Expand", L"%TEMP%\\x", RegType::ExpandSz);
  FReg.PutString(CU, kKey, V64, L"Text", L"1");
  FReg.PutDword(CU, kKey, V64, L"Two", 2);
  FReg.Put(CU, kKey, V64, L"Binary", {RegType::Binary, {1, 0, 0, 0}});
  FReg.Put(CU, kKey, V64, L"Short", {RegType::Dword, {1, 0}});
  const struct {
    const wchar_t* Name;
    std::wstring Text;
    int32_t Number;
    bool Flag;
  } cases[] = {
      {L"Expand", L"%TEMP%\\x", -1, true},  // unexpanded
      {L"Text", L"1", -1, true},            // no conversion to a number
      {L"Two", L"default", 2, false},       // 2 is not true, and not the default either
      {L"Binary", L"default", -1, true},   {L"Short", L"default", -1, true},
      {L"Missing", L"default", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Name));
    EXPECT_EQ(FStore->Read(c.Name, L"default"), c.Text);
    EXPECT_EQ(FStore->Read(c.Name, -1), c.Number);
    EXPECT_EQ(FStore->Read(c.Name, true), c.Flag);
  }
}

TEST_F(KySettingsTest, AWriteReplacesAValueOfAnotherType) {
  FReg.PutString(CU, kKey, V64, L"HIGH_CONTRAST", L"yes");
  FStore->Write(L"HIGH_CONTRAST", true);
  EXPECT_EQ(FReg.GetDword(CU, kKey, V64, L"HIGH_CONTRAST"), 1u);
}

TEST_F(KySettingsTest, BundleNameChangedAfterFirstUseLosesEverything) {
  FStore->Write(L"Value", 1);
  FStore->SetBundleName(L"Other");
  FStore->Write(L"Value", 2);
  FStore->Write(L"Late", 3);
  EXPECT_EQ(FStore->Read(L"Value", 9), 9);
  EXPECT_EQ(FReg.GetDword(CU, kKey, V64, L"Value"), 1u);
  EXPECT_FALSE(Stored(L"Late"));
  EXPECT_FALSE(FReg.HasKey(CU, L"SOFTWARE\\Corvane\\Other", V64));
  EXPECT_EQ(MakeStore(L"Other")->Read(L"Value", 9), 9) << "a new store uses the new key";
}

TEST_F(KySettingsTest, BundleNameChangedOnlyInLetterCaseKeepsWorking) {
  FStore->Write(L"Value", 1);
  FStore->SetBundleName(L"STILLMARK");
  FStore->Write(L"Value", 2);
  EXPECT_EQ(FStore->Read(L"Value", 9), 2);
  EXPECT_EQ(FReg.GetDword(CU, kKey, V64, L"Value"), 2u);
}

TEST_F(KySettingsTest, KeyThatCannotBeOpenedGivesDefaultsUntilItCan) {
  FReg.FailCreate(CU, kKey, V64, WinError::AccessDenied);
  FStore->Write(L"Value", 5);
  EXPECT_EQ(FStore->Read(L"Value", 9), 9);
  EXPECT_FALSE(FReg.HasKey(CU, kKey, V64));
  FReg.ClearFaults();
  FStore->Write(L"Value", 6);  // tries again
  EXPECT_EQ(FStore->Read(L"Value", 9), 6);
  EXPECT_EQ(FReg.OpenHandles(), 1u) << "one open key, kept open";
  FStore.reset();
  EXPECT_EQ(FReg.OpenHandles(), 0u) << "closed by the destructor";
}

TEST_F(KySettingsTest, RefusedWriteRaisesWithTheCallAndTheCode) {
  FReg.AddKey(CU, kKey, V64);
  FReg.FailWrite(CU, kKey, V64, WinError::AccessDenied);
  try {
    FStore->Write(L"Windows10Nag", true);
    ADD_FAILURE() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.Call(), "RegSetValueExW");
    EXPECT_EQ(error.Code(), WinError::AccessDenied);
  }
  EXPECT_FALSE(FStore->Read(L"Windows10Nag", false));
}

}  // namespace
