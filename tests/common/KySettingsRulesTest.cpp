// The settings store's rules, run against the registry each suite brings.
#include <gtest/gtest.h>

#include <functional>

#include "RegistryUnderTest.h"
#include "kit/KySettings.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

constexpr auto CU = TRegistryRoot::CurrentUser;
constexpr uint32_t V64 = RegAccess::Wow64_64Key;

class KySettingsRules : public ::testing::Test {
 protected:
  std::unique_ptr<IRegistry> FRegistry = MakeRegistryUnderTest();
  // A bundle of its own for every test, so the real registry can be shared.
  const std::wstring FKey = UniqueKey(L"SOFTWARE\\Corvane");
  const std::wstring FBundle = FKey.substr(FKey.rfind(L'\\') + 1);
  std::unique_ptr<TKySettings> FStore = MakeStore(FBundle);

  std::unique_ptr<TKySettings> MakeStore(const std::wstring& bundle) {
    auto store = std::make_unique<TKySettings>(nullptr, FRegistry.get());
    store->SetBundleName(bundle);
    return store;
  }
  std::optional<TRegValue> Stored(const std::wstring& name) {
    return ReadValue(*FRegistry, CU, FKey, V64, name);
  }
  std::optional<uint32_t> StoredDword(const std::wstring& name) {
    return ReadDword(*FRegistry, CU, FKey, V64, name);
  }
};

TEST_F(KySettingsRules, ReadingAloneCreatesTheKeyInTheSixtyFourBitView) {
  EXPECT_FALSE(RegKeyExists(*FRegistry, CU, FKey, V64));
  EXPECT_EQ(FStore->Read(L"Name", L"fallback"), L"fallback");
  EXPECT_EQ(FStore->Read(L"Number", 42), 42);
  EXPECT_TRUE(FStore->Read(L"Flag", true));
  EXPECT_TRUE(RegKeyExists(*FRegistry, CU, FKey, V64));
}

TEST_F(KySettingsRules, WritesAreStoredWithTheirTypesAndReadBack) {
  FStore->Write(L"Text", L"hello");
  FStore->Write(L"Number", -7);
  FStore->Write(L"HIGH_CONTRAST", true);
  FStore->Write(L"Windows10Nag", false);
  EXPECT_EQ(FStore->Read(L"Text", L""), L"hello");
  EXPECT_EQ(FStore->Read(L"Number", 0), -7);
  EXPECT_TRUE(FStore->Read(L"HIGH_CONTRAST", false));
  EXPECT_FALSE(FStore->Read(L"Windows10Nag", true));
  EXPECT_EQ(Stored(L"Text")->Type, RegType::Sz);
  EXPECT_EQ(StoredDword(L"HIGH_CONTRAST"), 1u);
  EXPECT_EQ(StoredDword(L"Windows10Nag"), 0u);
  EXPECT_EQ(StoredDword(L"Number"), 0xFFFFFFF9u);
}

TEST_F(KySettingsRules, OnlyAValueOfTheWantedTypeIsRead) {
  SeedString(*FRegistry, CU, FKey, V64, L"Expand", L"%TEMP%\\x", RegType::ExpandSz);
  SeedString(*FRegistry, CU, FKey, V64, L"Text", L"1");
  SeedDword(*FRegistry, CU, FKey, V64, L"Two", 2);
  SeedValue(*FRegistry, CU, FKey, V64, L"Binary", {RegType::Binary, {1, 0, 0, 0}});
  const struct {
    const wchar_t* Name;
    std::wstring Text;
    int32_t Number;
    bool Flag;
  } cases[] = {
      {L"Expand", L"%TEMP%\\x", -1, true},  // unexpanded
      {L"Text", L"1", -1, true},            // no conversion to a number
      {L"Two", L"default", 2, false},       // 2 is not true, and not the default either
      {L"Binary", L"default", -1, true},   {L"Missing", L"default", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Name));
    EXPECT_EQ(FStore->Read(c.Name, L"default"), c.Text);
    EXPECT_EQ(FStore->Read(c.Name, -1), c.Number);
    EXPECT_EQ(FStore->Read(c.Name, true), c.Flag);
  }
}

TEST_F(KySettingsRules, AWriteReplacesAValueOfAnotherType) {
  SeedString(*FRegistry, CU, FKey, V64, L"HIGH_CONTRAST", L"yes");
  FStore->Write(L"HIGH_CONTRAST", true);
  EXPECT_EQ(StoredDword(L"HIGH_CONTRAST"), 1u);
}

TEST_F(KySettingsRules, BundleNameChangedAfterFirstUseLosesEverything) {
  FStore->Write(L"Value", 1);
  const std::wstring other = FBundle + L"Other";
  FStore->SetBundleName(other);
  FStore->Write(L"Value", 2);
  FStore->Write(L"Late", 3);
  EXPECT_EQ(FStore->Read(L"Value", 9), 9);
  EXPECT_EQ(StoredDword(L"Value"), 1u);
  EXPECT_FALSE(Stored(L"Late"));
  EXPECT_FALSE(RegKeyExists(*FRegistry, CU, L"SOFTWARE\\Corvane\\" + other, V64));
  EXPECT_EQ(MakeStore(FBundle)->Read(L"Value", 9), 1) << "a new store works again";
}

TEST_F(KySettingsRules, BundleNameChangedOnlyInLetterCaseKeepsWorking) {
  FStore->Write(L"Value", 1);
  FStore->SetBundleName(UpperAscii(FBundle));
  FStore->Write(L"Value", 2);
  EXPECT_EQ(FStore->Read(L"Value", 9), 2);
  EXPECT_EQ(StoredDword(L"Value"), 2u);
}

// A key whose access list lets the user read but not write: the settings stored in it are still
// the user's, and every write says why it cannot be made instead of vanishing.
TEST_F(KySettingsRules, AKeyThatRefusesChangesIsStillReadAndEveryWriteSaysWhy) {
  EXPECT_FALSE(FStore->SaveRefusal()) << "a key that takes changes";
  FStore = MakeStore(FBundle);
  SeedDword(*FRegistry, CU, FKey, V64, L"HIGH_CONTRAST", 1);
  SeedString(*FRegistry, CU, FKey, V64, L"Text", L"kept");
  MakeKeyReadOnly(*FRegistry, CU, FKey, V64);
  EXPECT_TRUE(FStore->Read(L"HIGH_CONTRAST", false));
  EXPECT_EQ(FStore->Read(L"Text", L""), L"kept");
  const std::optional<EOSError> refusal = FStore->SaveRefusal();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->Code(), WinError::AccessDenied);
  EXPECT_EQ(refusal->Call(), "RegCreateKeyExW");
  EXPECT_EQ(refusal->Subject(), "HKCU\\" + ToUtf8(FKey));
  const std::function<void()> writes[] = {
      [&] { FStore->Write(L"HIGH_CONTRAST", false); },
      [&] { FStore->Write(L"Number", 3); },
      [&] { FStore->Write(L"Text", L"changed"); },
  };
  for (size_t i = 0; i < std::size(writes); ++i) {
    SCOPED_TRACE(i);
    try {
      writes[i]();
      ADD_FAILURE() << "the write vanished without a word";
    } catch (const EOSError& error) {
      EXPECT_EQ(error.Code(), WinError::AccessDenied);
      EXPECT_EQ(error.Subject(), refusal->Subject());
    }
  }
  EXPECT_EQ(StoredDword(L"HIGH_CONTRAST"), 1u);
  EXPECT_TRUE(FStore->Read(L"HIGH_CONTRAST", false));
}

}  // namespace
