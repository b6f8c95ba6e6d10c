// The rules of the registry probes, run against the registry each suite brings.
#include <gtest/gtest.h>

#include "RegistryUnderTest.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "probes/UntRegistryPatcherObject.h"

namespace {

constexpr uint32_t V32 = RegAccess::Wow64_32Key;
constexpr uint32_t V64 = RegAccess::Wow64_64Key;
constexpr auto LM = TRegistryRoot::LocalMachine;
constexpr auto CU = TRegistryRoot::CurrentUser;

class RegistryPatchRules : public ::testing::Test {
 protected:
  std::unique_ptr<IRegistry> FRegistry = MakeRegistryUnderTest();
  IRegistry& Reg() { return *FRegistry; }

  // A key redirected for the 32-bit view, one both views share, one in the user's hive.
  const std::wstring FRedirected = UniqueKey(L"SOFTWARE");
  const std::wstring FShared = UniqueKey(L"SOFTWARE\\Policies");
  const std::wstring FSharedToo =
      UniqueKey(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies");
  const std::wstring FUser = UniqueKey(L"Software");

  std::unique_ptr<TRegistryPatcher> MakeProbe(bool createKey) {
    return std::make_unique<TRegistryPatcher>(L"Probe", createKey);
  }

  TRegistryPatchInteger& AddDword(TRegistryPatcher& probe, TRegistryHive hive,
                                  const std::wstring& key, const std::wstring& name,
                                  int32_t defaultValue = 1, int32_t patchedValue = 0) {
    auto patch = std::make_unique<TRegistryPatchInteger>(Reg(), hive);
    patch->SetKeyPath(L"\\" + key);
    patch->SetValueName(name);
    patch->SetDefaultValue(defaultValue);
    patch->SetPatchedValue(patchedValue);
    auto& result = *patch;
    probe.Add(std::move(patch));
    return result;
  }

  TRegistryPatchString& AddString(TRegistryPatcher& probe, TRegistryHive hive,
                                  const std::wstring& key, const std::wstring& name) {
    auto patch = std::make_unique<TRegistryPatchString>(Reg(), hive);
    patch->SetKeyPath(L"\\" + key);
    patch->SetValueName(name);
    patch->SetDefaultValue(L"Allow");
    patch->SetPatchedValue(L"Deny");
    auto& result = *patch;
    probe.Add(std::move(patch));
    return result;
  }

  std::optional<uint32_t> Dword(TRegistryRoot root, const std::wstring& key, uint32_t view,
                                const std::wstring& name = L"Value") {
    return ReadDword(Reg(), root, key, view, name);
  }
};

TEST_F(RegistryPatchRules, ViewsAreSeparateForRedirectedKeysAndSharedForPolicies) {
  SeedDword(Reg(), LM, FRedirected, V64, L"Value", 7);
  SeedDword(Reg(), LM, FShared, V32, L"Value", 8);
  SeedDword(Reg(), CU, FUser, V32, L"Value", 9);
  SeedDword(Reg(), LM, FSharedToo, V64, L"Value", 10);
  EXPECT_EQ(Dword(LM, FRedirected, V32), std::nullopt);
  EXPECT_EQ(Dword(LM, FRedirected, V64), 7u);
  EXPECT_EQ(Dword(LM, FShared, V64), 8u);
  EXPECT_EQ(Dword(CU, FUser, V64), 9u);
  EXPECT_EQ(Dword(LM, FSharedToo, V32), 10u);
}

TEST_F(RegistryPatchRules, AbsentProbeWithCreateKeyIsCreatedInBothViewsAsUnpatched) {
  auto probe = MakeProbe(true);
  AddDword(*probe, rhLocalMachine, FRedirected, L"Value", 1, 0);
  AddString(*probe, rhCurrentUser, FUser, L"Text");
  EXPECT_EQ(probe->Status(), psUnpatched);
  EXPECT_EQ(Dword(LM, FRedirected, V32), 1u);
  EXPECT_EQ(Dword(LM, FRedirected, V64), 1u);
  EXPECT_EQ(ReadString(Reg(), CU, FUser, V64, L"Text"), L"Allow");
  EXPECT_EQ(ReadValue(Reg(), CU, FUser, V64, L"Text")->Type, RegType::Sz);
}

TEST_F(RegistryPatchRules, AbsentProbeWithoutCreateKeyIsUnknownAndNothingIsWritten) {
  auto probe = MakeProbe(false);
  auto& patch = AddDword(*probe, rhLocalMachine, FRedirected, L"Value");
  EXPECT_EQ(probe->Status(), psUnknown);
  EXPECT_FALSE(patch.Apply(pmPatch));
  EXPECT_FALSE(patch.Apply(pmUnpatch));
  EXPECT_FALSE(RegKeyExists(Reg(), LM, FRedirected, V32));
  EXPECT_FALSE(RegKeyExists(Reg(), LM, FRedirected, V64));
}

TEST_F(RegistryPatchRules, ExistingKeyWithoutValueGetsTheDefaultOnlyWithCreateKey) {
  SeedDword(Reg(), CU, FUser, V64, L"Other", 5);
  auto without = MakeProbe(false);
  AddDword(*without, rhCurrentUser, FUser, L"Value");
  EXPECT_EQ(without->Status(), psUnknown);
  EXPECT_EQ(Dword(CU, FUser, V64), std::nullopt);

  auto with = MakeProbe(true);
  AddDword(*with, rhCurrentUser, FUser, L"Value");
  EXPECT_EQ(with->Status(), psUnpatched);
  EXPECT_EQ(Dword(CU, FUser, V64), 1u);
}

struct TStringCase {
  const wchar_t* Stored;
  uint32_t Type;
  TPatchStatus Expected;
};

TEST_F(RegistryPatchRules, StringsCompareUpperCasedAsciiAndAcceptExpandSz) {
  const TStringCase cases[] = {
      {L"Allow", RegType::Sz, psUnpatched}, {L"allow", RegType::Sz, psUnpatched},
      {L"ALLOW", RegType::Sz, psUnpatched}, {L"Allow", RegType::ExpandSz, psUnpatched},
      {L"Deny", RegType::Sz, psPatched},    {L"Allow ", RegType::Sz, psPatched},
      {L"", RegType::Sz, psPatched},        {L"\u00c4llow", RegType::Sz, psPatched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Stored));
    const std::wstring key = UniqueKey(L"Software");
    SeedString(Reg(), CU, key, V64, L"value", c.Stored, c.Type);
    auto probe = MakeProbe(false);
    AddString(*probe, rhCurrentUser, key, L"value");
    EXPECT_EQ(probe->Status(), c.Expected);
  }
}

TEST_F(RegistryPatchRules, AnyNumberButTheDefaultReadsPatched) {
  SeedDword(Reg(), LM, FShared, V64, L"Value", 3);
  auto probe = MakeProbe(false);
  auto& patch = AddDword(*probe, rhLocalMachine, FShared, L"Value", 1, 0);
  EXPECT_EQ(patch.Status(), psPatched);
  EXPECT_FALSE(patch.Apply(pmPatch));
  EXPECT_EQ(Dword(LM, FShared, V64), 3u);
  EXPECT_TRUE(patch.Apply(pmUnpatch));
  EXPECT_EQ(Dword(LM, FShared, V64), 1u);
  EXPECT_EQ(patch.Status(), psUnpatched);
}

TEST_F(RegistryPatchRules, PatchWritesBothViewsAndReadsBackPatched) {
  SeedDword(Reg(), LM, FRedirected, V32, L"Value", 1);
  SeedDword(Reg(), LM, FRedirected, V64, L"Value", 1);
  auto probe = MakeProbe(false);
  AddDword(*probe, rhLocalMachine, FRedirected, L"Value", 1, 0);
  EXPECT_TRUE(probe->Apply(pmPatch));
  EXPECT_EQ(Dword(LM, FRedirected, V32), 0u);
  EXPECT_EQ(Dword(LM, FRedirected, V64), 0u);
  EXPECT_EQ(probe->Status(), psPatched);
  EXPECT_FALSE(probe->Apply(pmPatch)) << "already patched: nothing to do";
  EXPECT_TRUE(probe->Apply(pmUnpatch));
  EXPECT_EQ(Dword(LM, FRedirected, V32), 1u);
  EXPECT_EQ(Dword(LM, FRedirected, V64), 1u);
}

TEST_F(RegistryPatchRules, StringPatchIsWrittenAsRegSz) {
  SeedString(Reg(), CU, FUser, V64, L"value", L"allow", RegType::ExpandSz);
  auto probe = MakeProbe(false);
  AddString(*probe, rhCurrentUser, FUser, L"value");
  EXPECT_TRUE(probe->Apply(pmPatch));
  const auto stored = ReadValue(Reg(), CU, FUser, V64, L"value");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Type, RegType::Sz);
  EXPECT_EQ(DecodeRegString(stored->Data), L"Deny");
}

TEST_F(RegistryPatchRules, TheSixtyFourBitViewDecides) {
  SeedDword(Reg(), LM, FRedirected, V32, L"Value", 0);
  SeedDword(Reg(), LM, FRedirected, V64, L"Value", 1);
  auto probe = MakeProbe(false);
  auto& patch = AddDword(*probe, rhLocalMachine, FRedirected, L"Value", 1, 0);
  EXPECT_EQ(patch.Status(), psUnpatched);
  SeedDword(Reg(), LM, FRedirected, V64, L"Value", 0);
  SeedDword(Reg(), LM, FRedirected, V32, L"Value", 1);
  EXPECT_EQ(patch.Status(), psPatched);
}

TEST_F(RegistryPatchRules, KeyOnlyInSixtyFourBitViewIsReadButNotWritten) {
  SeedDword(Reg(), LM, FRedirected, V64, L"Value", 1);
  auto probe = MakeProbe(false);
  auto& patch = AddDword(*probe, rhLocalMachine, FRedirected, L"Value", 1, 0);
  EXPECT_EQ(patch.Status(), psUnpatched);
  EXPECT_FALSE(patch.Apply(pmPatch)) << "Apply stops at the key missing in the 32-bit view";
  EXPECT_EQ(Dword(LM, FRedirected, V64), 1u);
}

TEST_F(RegistryPatchRules, KeyOnlyInThirtyTwoBitViewIsWrittenThereAndReportsTrue) {
  SeedDword(Reg(), LM, FRedirected, V32, L"Value", 1);
  auto probe = MakeProbe(false);
  auto& patch = AddDword(*probe, rhLocalMachine, FRedirected, L"Value", 1, 0);
  EXPECT_TRUE(patch.Apply(pmPatch));
  EXPECT_EQ(Dword(LM, FRedirected, V32), 0u);
  EXPECT_FALSE(RegKeyExists(Reg(), LM, FRedirected, V64));
}

TEST_F(RegistryPatchRules, MixedProbeIsUnpatchedAndPatchWritesOnlyTheUnpatchedValue) {
  SeedDword(Reg(), CU, FUser, V64, L"A", 0);  // patched
  SeedDword(Reg(), CU, FUser, V64, L"B", 1);  // unpatched
  auto probe = MakeProbe(false);
  AddDword(*probe, rhCurrentUser, FUser, L"A", 1, 0);
  AddDword(*probe, rhCurrentUser, FUser, L"B", 1, 0);
  EXPECT_EQ(probe->Status(), psUnpatched);
  EXPECT_FALSE(probe->Apply(pmPatch)) << "A was already patched, so not every patch was written";
  EXPECT_EQ(Dword(CU, FUser, V64, L"A"), 0u);
  EXPECT_EQ(Dword(CU, FUser, V64, L"B"), 0u);
  EXPECT_EQ(probe->Status(), psPatched);
}

struct TWrongTypeCase {
  const char* Label;
  bool StringPatch;
  TRegValue Stored;
};

TEST_F(RegistryPatchRules, WrongValueTypeRaisesNamingTheValueFromStatusAndApply) {
  const TWrongTypeCase cases[] = {
      {"string in a DWORD patch", false, {RegType::Sz, EncodeRegString(L"1")}},
      {"binary in a DWORD patch", false, {RegType::Binary, {1, 0, 0, 0}}},
      {"QWORD in a DWORD patch", false, {RegType::Qword, {1, 0, 0, 0, 0, 0, 0, 0}}},
      {"short DWORD", false, {RegType::Dword, {1, 0}}},
      {"DWORD in a string patch", true, {RegType::Dword, EncodeRegDword(1)}},
      {"multi-string in a string patch", true, {RegType::MultiSz, EncodeRegString(L"Allow")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const std::wstring key = UniqueKey(L"Software");
    SeedValue(Reg(), CU, key, V64, L"Odd", c.Stored);
    auto probe = MakeProbe(true);
    if (c.StringPatch) {
      AddString(*probe, rhCurrentUser, key, L"Odd");
    } else {
      AddDword(*probe, rhCurrentUser, key, L"Odd");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        if (attempt == 0) {
          (void)probe->Status();
        } else {
          (void)probe->Apply(pmPatch);
        }
        ADD_FAILURE() << "no error raised";
      } catch (const EOSError& error) {
        EXPECT_EQ(error.Code(), WinError::DatatypeMismatch);
        EXPECT_NE(std::string(error.what()).find("\\Odd"), std::string::npos) << error.what();
      }
    }
    EXPECT_EQ(ReadValue(Reg(), CU, key, V64, L"Odd")->Type, c.Stored.Type) << "left untouched";
  }
}

TEST_F(RegistryPatchRules, AnErrorStopsTheProbeBeforeItsLaterPatches) {
  SeedString(Reg(), CU, FUser, V64, L"First", L"text");
  auto probe = MakeProbe(true);
  AddDword(*probe, rhCurrentUser, FUser, L"First");
  AddDword(*probe, rhCurrentUser, FUser, L"Second");
  EXPECT_THROW((void)probe->Status(), EOSError);
  EXPECT_EQ(Dword(CU, FUser, V64, L"Second"), std::nullopt);
}

TEST_F(RegistryPatchRules, LongStringValuesAreReadWhole) {
  const std::wstring longText(70000, L'x');
  SeedString(Reg(), CU, FUser, V64, L"value", longText);
  auto probe = MakeProbe(false);
  AddString(*probe, rhCurrentUser, FUser, L"value");
  EXPECT_EQ(probe->Status(), psPatched);
  EXPECT_EQ(ReadString(Reg(), CU, FUser, V64, L"value")->size(), longText.size());
}

}  // namespace
