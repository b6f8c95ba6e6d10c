// What only the in-memory registry can show of the settings store: the key asked for, the
// faults and the handle it keeps. Its rules are in tests/common.
#include <gtest/gtest.h>

#include "kit/KySettings.h"
#include "platform/JournalingPlatform.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/memory/MemoryJournalStore.h"
#include "platform/memory/MemoryMachine.h"
#include "platform/memory/MemoryRegistry.h"

namespace {

constexpr auto CU = TRegistryRoot::CurrentUser;
constexpr auto V64 = TRegView::Reg64;
const std::wstring kKey = L"SOFTWARE\\Corvane\\Stillmark";
// ERROR_KEY_DELETED: the key was deleted by someone else while the store held it open.
constexpr uint32_t kKeyDeleted = 1018;

class KySettingsTest : public ::testing::Test {
 protected:
  TMemoryRegistry FReg;
  std::unique_ptr<TKySettings> FStore = MakeStore();

  std::unique_ptr<TKySettings> MakeStore(const std::wstring& bundle = L"Stillmark") {
    auto store = std::make_unique<TKySettings>(nullptr, &FReg);
    store->SetBundleName(bundle);
    return store;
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

TEST_F(KySettingsTest, DwordOfTheWrongSizeReadsAsTheDefault) {
  FReg.Put(CU, kKey, V64, L"Short", {RegType::Dword, {1, 0}});
  EXPECT_EQ(FStore->Read(L"Short", -1), -1);
  EXPECT_TRUE(FStore->Read(L"Short", true));
}

TEST_F(KySettingsTest, KeyThatCannotBeOpenedGivesDefaultsUntilItCan) {
  FReg.FailCreate(CU, kKey, V64, WinError::AccessDenied);
  EXPECT_THROW(FStore->Write(L"Value", 5), EOSError) << "a write that cannot be made says so";
  EXPECT_EQ(FStore->Read(L"Value", 9), 9);
  EXPECT_FALSE(FReg.HasKey(CU, kKey, V64));
  ASSERT_TRUE(FStore->SaveRefusal());
  EXPECT_EQ(FStore->SaveRefusal()->Call(), "RegCreateKeyExW");
  FReg.ClearFaults();
  FStore->Write(L"Value", 6);  // tries again
  EXPECT_FALSE(FStore->SaveRefusal());
  EXPECT_EQ(FStore->Read(L"Value", 9), 6);
  EXPECT_EQ(FReg.OpenHandles(), 1u) << "one open key, kept open";
  FStore.reset();
  EXPECT_EQ(FReg.OpenHandles(), 0u) << "closed by the destructor";
}

TEST_F(KySettingsTest, RefusedWriteRaisesWithTheCallTheCodeAndItsWords) {
  // A key deleted by someone else while the store holds it open refuses every write.
  const struct {
    uint32_t Code;
    const char* Words;
  } cases[] = {{WinError::AccessDenied, "Access is denied."}, {kKeyDeleted, "marked for deletion"}};
  for (const auto& [code, words] : cases) {
    SCOPED_TRACE(code);
    FReg.AddKey(CU, kKey, V64);
    FReg.FailWrite(CU, kKey, V64, code);
    try {
      FStore->Write(L"Windows10Nag", true);
      ADD_FAILURE() << "no error raised";
    } catch (const EOSError& error) {
      EXPECT_EQ(error.Call(), "RegSetValueExW");
      EXPECT_EQ(error.Code(), code);
      EXPECT_EQ(error.Subject(), "HKCU\\SOFTWARE\\Corvane\\Stillmark\\Windows10Nag");
      EXPECT_NE(std::string(error.what()).find(words), std::string::npos) << error.what();
    }
    EXPECT_FALSE(FStore->Read(L"Windows10Nag", false));
    EXPECT_FALSE(FStore->SaveRefusal()) << "the key itself was opened for writing";
    FReg.ClearFaults();
  }
}

// The program's own settings are not the machine's state: written on a journalled platform they
// leave no journal run, which "Undo Last Changes" would otherwise take for the last one.
TEST(KySettingsJournal, SettingsOnAJournalledPlatformAreNotJournalled) {
  TMemoryMachine machine;
  TMemoryJournalStore store;
  TChangeJournal journal(store, "Stillmark", "tester");
  ASSERT_TRUE(journal.Open());
  TJournalingPlatform journalled(machine, journal);
  IPlatform* previous = SetCurrentPlatform(&journalled);
  {
    TKySettings settings;
    settings.SetBundleName(L"Stillmark");
    settings.Write(L"HIGH_CONTRAST", true);
    EXPECT_TRUE(settings.Read(L"HIGH_CONTRAST", false));
  }
  EXPECT_EQ(machine.Reg().GetDword(CU, kKey, V64, L"HIGH_CONTRAST"), 1u);
  EXPECT_TRUE(journal.ReadAll().Runs.empty());
  EXPECT_TRUE(journal.ReadAll().Changes.empty());
  SetCurrentPlatform(previous);
}

}  // namespace
