// What only the in-memory machine can show: the access masks asked for, injected faults and
// handles left open.
#include <gtest/gtest.h>

#include "../common/ErrorOf.h"
#include "platform/OsError.h"
#include "platform/memory/MemoryRegistry.h"
#include "probes/UntRegistryPatcherObject.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;
const std::wstring kKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search";

class RegistryPatcherMemory : public ::testing::Test {
 protected:
  TMemoryRegistry FReg;
  TRegistryPatcher FProbe{L"Search", true};

  void SetUp() override {
    auto patch = std::make_unique<TRegistryPatchInteger>(FReg, rhLocalMachine);
    patch->SetKeyPath(L"\\" + kKey);
    patch->SetValueName(L"CortanaEnabled");
    patch->SetDefaultValue(1);
    patch->SetPatchedValue(0);
    FProbe.Add(std::move(patch));
  }

  void TearDown() override { EXPECT_EQ(FReg.OpenHandles(), 0u) << "a key was left open"; }
};

// One open per view answers whether the key is there; a missing one is made with the same
// rights. Apply writes through the keys its status read opened.
TEST_F(RegistryPatcherMemory, OpensEachKeyOncePerViewWithTheDocumentedAccessMasks) {
  (void)FProbe.Status();
  std::vector<std::pair<std::string, uint32_t>> seen;
  for (const auto& access : FReg.Accesses()) {
    EXPECT_EQ(access.Path, kKey) << "the leading backslash is removed";
    seen.emplace_back(access.Call, access.Access);
  }
  const std::vector<std::pair<std::string, uint32_t>> created = {
      {"RegOpenKeyExW", 0xF023F},
      {"RegCreateKeyExW", 0xF023F},  // missing in the 32-bit view
      {"RegOpenKeyExW", 0xF013F},
      {"RegCreateKeyExW", 0xF013F},
  };
  EXPECT_EQ(seen, created);

  const size_t queries = FReg.Queries();
  FReg.ClearAccesses();
  EXPECT_EQ(FProbe.Status(), psUnpatched);
  EXPECT_EQ(FReg.Queries() - queries, 2u) << "one read per view";
  const size_t writes = FReg.Writes();
  EXPECT_TRUE(FProbe.Apply(pmPatch));
  EXPECT_EQ(FReg.Writes() - writes, 2u);
  EXPECT_EQ(FProbe.Status(), psPatched);
  seen.clear();
  for (const auto& access : FReg.Accesses()) seen.emplace_back(access.Call, access.Access);
  const std::vector<std::pair<std::string, uint32_t>> reads = {
      {"RegOpenKeyExW", 0xF023F}, {"RegOpenKeyExW", 0xF013F},  // status
      {"RegOpenKeyExW", 0xF023F}, {"RegOpenKeyExW", 0xF013F},  // apply: read and write
      {"RegOpenKeyExW", 0xF023F}, {"RegOpenKeyExW", 0xF013F},  // status
  };
  EXPECT_EQ(seen, reads);
}

// A key that refuses even reading counts as missing in its pass, create-key or not: nothing is
// made over it and nothing is raised.
TEST_F(RegistryPatcherMemory, KeyThatRefusesEveryAccessCountsAsMissingAndIsNotCreatedOver) {
  FReg.PutDword(LM, kKey, TRegView::Reg32, L"CortanaEnabled", 0);
  FReg.PutDword(LM, kKey, TRegView::Reg64, L"CortanaEnabled", 1);
  FReg.FailOpen(LM, kKey, TRegView::Reg64, WinError::AccessDenied);
  EXPECT_EQ(FProbe.Status(), psPatched) << "only the 32-bit view could be read";
  for (const auto& access : FReg.Accesses()) EXPECT_EQ(access.Call, "RegOpenKeyExW");
  EXPECT_FALSE(FProbe.Apply(pmPatch));
  EXPECT_TRUE(FProbe.Apply(pmUnpatch)) << "the 32-bit view was written";
  EXPECT_EQ(FReg.GetDword(LM, kKey, TRegView::Reg32, L"CortanaEnabled"), 1u);
}

TEST_F(RegistryPatcherMemory, KeyThatRefusesFullAccessCountsAsMissing) {
  FReg.PutDword(LM, kKey, TRegView::Reg32, L"CortanaEnabled", 1);
  FReg.PutDword(LM, kKey, TRegView::Reg64, L"CortanaEnabled", 0);
  FReg.FailOpen(LM, kKey, TRegView::Reg64, WinError::AccessDenied, RegAccess::SetValue);
  EXPECT_EQ(FProbe.Status(), psUnpatched) << "only the 32-bit view could be read";
  EXPECT_TRUE(FProbe.Apply(pmPatch)) << "the 32-bit view was written";
  EXPECT_EQ(FReg.GetDword(LM, kKey, TRegView::Reg32, L"CortanaEnabled"), 0u);
  EXPECT_EQ(FReg.GetDword(LM, kKey, TRegView::Reg64, L"CortanaEnabled"), 0u) << "untouched";
}

TEST_F(RegistryPatcherMemory, RefusedWriteRaisesWithTheCallTheCodeAndTheValue) {
  FReg.PutDword(LM, kKey, TRegView::Reg32, L"CortanaEnabled", 1);
  FReg.PutDword(LM, kKey, TRegView::Reg64, L"CortanaEnabled", 1);
  FReg.FailWrite(LM, kKey, TRegView::Reg64, WinError::AccessDenied);
  const std::string error =
      ErrorOf([&] { (void)FProbe.Apply(pmPatch); }, TCodeFormat::Decimal, true);
  EXPECT_EQ(error.rfind("RegSetValueExW 5 ", 0), 0u) << error;
  EXPECT_NE(error.find("CurrentVersion\\Search\\CortanaEnabled (64-bit view)"), std::string::npos)
      << error;
  EXPECT_NE(error.find("Access is denied."), std::string::npos) << error;
}

TEST_F(RegistryPatcherMemory, RefusedDefaultWriteOnTheCreatePathRaises) {
  FReg.AddKey(LM, kKey, TRegView::Reg32);
  FReg.FailWrite(LM, kKey, TRegView::Reg32, WinError::AccessDenied);
  EXPECT_EQ(ErrorOf([&] { (void)FProbe.Status(); }).rfind("RegSetValueExW 5", 0), 0u);
}

TEST_F(RegistryPatcherMemory, KeyThatCannotBeCreatedRaises) {
  FReg.FailCreate(LM, kKey, TRegView::Reg64, WinError::AccessDenied);
  const std::string error = ErrorOf([&] { (void)FProbe.Status(); }, TCodeFormat::Decimal, true);
  EXPECT_EQ(error.rfind("RegCreateKeyExW 5", 0), 0u) << error;
  EXPECT_TRUE(FReg.HasKey(LM, kKey, TRegView::Reg32)) << "the 32-bit pass ran first";
}

TEST_F(RegistryPatcherMemory, AddIgnoresAnEmptyPatchAndSetsTheOwner) {
  FProbe.Add(nullptr);
  ASSERT_EQ(FProbe.Patchs().size(), 1u);
  EXPECT_EQ(FProbe.Patchs()[0]->Owner(), &FProbe);
  EXPECT_EQ(FProbe.Data(), -1);
  EXPECT_TRUE(FProbe.Description().empty());
}

TEST_F(RegistryPatcherMemory, PatchWithoutOwnerNeverCreates) {
  TRegistryPatchInteger loose(FReg, rhLocalMachine);
  loose.SetKeyPath(L"\\" + kKey);
  loose.SetValueName(L"CortanaEnabled");
  EXPECT_EQ(loose.Status(), psUnknown);
  EXPECT_EQ(FReg.KeyCount(), 0u);
}

}  // namespace
