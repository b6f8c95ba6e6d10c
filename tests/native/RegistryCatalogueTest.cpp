#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"

namespace {

class RegistryCatalogue : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TRegistryPatcherList FList;

  void SetUp() override { LoadRegistryRules(FList, FMachine.Registry(), true); }

  const TRegistryPatcher& ProbeNo(size_t number) { return *FList.at(number - 1); }
};

TEST_F(RegistryCatalogue, HoldsTheProbesAndPatchesOfTheTable) {
  ASSERT_EQ(FList.size(), 61u);
  std::map<std::string, int> counts;
  std::vector<size_t> patchesPerProbe;
  std::set<size_t> optional;
  for (size_t i = 0; i < FList.size(); ++i) {
    const auto& probe = *FList[i];
    patchesPerProbe.push_back(probe.Patchs().size());
    if (probe.IsOptional()) optional.insert(i + 1);
    EXPECT_TRUE(probe.Data() == 2 || probe.Data() == -1);
    // The Windows 11 policies (45 on) are never written by a listing.
    EXPECT_EQ(probe.CreateKey(), i < 44) << ToUtf8(probe.Name());
    EXPECT_EQ(probe.ListedWhenAbsent(), i >= 44) << ToUtf8(probe.Name());
    EXPECT_TRUE(probe.Description().empty());
    for (const auto& patch : probe.Patchs()) {
      ++counts["patches"];
      ++counts[patch->Hive() == rhLocalMachine ? "LM" : "CU"];
      ++counts[dynamic_cast<TRegistryPatchString*>(patch.get()) ? "string" : "dword"];
      EXPECT_EQ(patch->Owner(), &probe);
      EXPECT_EQ(patch->KeyPath().front(), L'\\');
    }
  }
  EXPECT_EQ(counts, (std::map<std::string, int>{
                        {"patches", 108}, {"LM", 52}, {"CU", 56}, {"dword", 80}, {"string", 28}}));
  EXPECT_EQ(optional, (std::set<size_t>{2, 8, 14, 15, 33, 38, 54, 55, 58, 61}));
  const std::vector<size_t> shape = {2, 1, 4, 1, 1, 4, 2, 1, 3, 3, 1, 3, 4, 2, 1, 2, 2, 2, 2, 1, 2,
                                     2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 3, 1, 1, 1, 2, 2, 3, 3, 1,
                                     1, 2, 2, 1, 1, 3, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1};
  EXPECT_EQ(patchesPerProbe, shape);
}

TEST_F(RegistryCatalogue, KeepsTheOrderAndTheSpellingOfTheTable) {
  const std::map<size_t, std::wstring> names = {
      {1, L"Telemetry"},
      {9, L"Microsoft Advertisement Identifier"},
      {16, L"Application Can Access To Radio"},
      {20, L"Loose Coupling, Synchronization Between Devices"},
      {29, L"Applications can access to diagnostics"},
      {36, L"Network Location Probing"},
      {38, L"Microsoft Smartscreen"},
      {44, L"Let Windows install application silently"},
  };
  for (const auto& [number, name] : names) EXPECT_EQ(ProbeNo(number).Name(), name) << number;

  const auto& first = *ProbeNo(1).Patchs()[1];
  EXPECT_EQ(first.KeyPath(),
            L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection");
  EXPECT_EQ(first.ValueName(), L"AllowTelemetry");

  // Probe 9: the same key and value in both hives.
  const auto& ad = ProbeNo(9).Patchs();
  EXPECT_EQ(ad[0]->Hive(), rhCurrentUser);
  EXPECT_EQ(ad[1]->Hive(), rhLocalMachine);
  EXPECT_EQ(ad[0]->KeyPath(), ad[1]->KeyPath());
  // ... and the policy that turns the advertising ID off for every account.
  EXPECT_EQ(ad[2]->Hive(), rhLocalMachine);
  EXPECT_EQ(ad[2]->KeyPath(), L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AdvertisingInfo");
  EXPECT_EQ(ad[2]->ValueName(), L"DisabledByGroupPolicy");

  // Probe 38 mixes a string in HKLM and a DWORD in HKCU.
  const auto* screen = dynamic_cast<TRegistryPatchString*>(ProbeNo(38).Patchs()[0].get());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->DefaultValue(), L"RequireAdmin");
  EXPECT_EQ(screen->PatchedValue(), L"Off");
  const auto* web = dynamic_cast<TRegistryPatchInteger*>(ProbeNo(38).Patchs()[1].get());
  ASSERT_TRUE(web);
  EXPECT_EQ(web->Hive(), rhCurrentUser);
  EXPECT_EQ(web->ValueName(), L"EnableWebContentEvaluation");

  // Probes 16 to 29: the Allow/Deny string of the store older builds read, then the one of the
  // store Windows reads since version 1903, under the capability's documented name. Probe 20's
  // capability has no documented name, so it keeps the old store only.
  const std::map<size_t, std::wstring> capabilities = {
      {16, L"radios"},
      {17, L"email"},
      {18, L"phoneCallHistory"},
      {19, L"userAccountInformation"},
      {21, L"appointments"},
      {22, L"webcam"},
      {23, L"location"},
      {24, L"microphone"},
      {25, L"chat"},
      {26, L"userNotificationListener"},
      {27, L"contacts"},
      {28, L"userDataTasks"},
      {29, L"appDiagnostics"},
  };
  for (size_t number = 16; number <= 29; ++number) {
    SCOPED_TRACE(number);
    const auto& patchs = ProbeNo(number).Patchs();
    const auto capability = capabilities.find(number);
    ASSERT_EQ(patchs.size(), capability == capabilities.end() ? 1u : 2u);
    for (const auto& patch : patchs) {
      const auto* access = dynamic_cast<TRegistryPatchString*>(patch.get());
      ASSERT_TRUE(access);
      EXPECT_EQ(access->Hive(), rhCurrentUser);
      EXPECT_EQ(access->DefaultValue(), L"Allow");
      EXPECT_EQ(access->PatchedValue(), L"Deny");
    }
    EXPECT_EQ(patchs[0]->KeyPath().rfind(
                  L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\", 0),
              0u);
    EXPECT_EQ(patchs[0]->ValueName(), L"value");
    if (capability == capabilities.end()) continue;
    EXPECT_EQ(
        patchs[1]->KeyPath(),
        L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\" +
            capability->second);
    EXPECT_EQ(patchs[1]->ValueName(), L"Value");
  }

  // Probe 10: the per-user policy that current builds follow comes after the two old ones.
  const auto* suggestions = dynamic_cast<TRegistryPatchInteger*>(ProbeNo(10).Patchs()[2].get());
  ASSERT_TRUE(suggestions);
  EXPECT_EQ(suggestions->Hive(), rhCurrentUser);
  EXPECT_EQ(suggestions->KeyPath(), L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Explorer");
  EXPECT_EQ(suggestions->ValueName(), L"DisableSearchBoxSuggestions");
  EXPECT_EQ(suggestions->DefaultValue(), 0);
  EXPECT_EQ(suggestions->PatchedValue(), 1);

  // Probes 40 and 41: obfuscated file names protect the user, so 1 is the patched value.
  for (const size_t number : {40u, 41u}) {
    SCOPED_TRACE(number);
    const auto* obfuscation =
        dynamic_cast<TRegistryPatchInteger*>(ProbeNo(number).Patchs()[1].get());
    ASSERT_TRUE(obfuscation);
    EXPECT_EQ(obfuscation->ValueName(), L"enablefileobfuscation");
    EXPECT_EQ(obfuscation->DefaultValue(), 0);
    EXPECT_EQ(obfuscation->PatchedValue(), 1);
    const auto* logging = dynamic_cast<TRegistryPatchInteger*>(ProbeNo(number).Patchs()[0].get());
    ASSERT_TRUE(logging);
    EXPECT_EQ(logging->DefaultValue(), 1);
    EXPECT_EQ(logging->PatchedValue(), 0);
  }

  const auto* network = dynamic_cast<TRegistryPatchInteger*>(ProbeNo(36).Patchs()[0].get());
  ASSERT_TRUE(network);
  EXPECT_EQ(network->KeyPath(),
            L"\\SYSTEM\\CurrentControlSet\\Services\\NlaSvc\\Parameters\\Internet");
  EXPECT_EQ(network->DefaultValue(), 1);
  EXPECT_EQ(network->PatchedValue(), 0);
}

// The Windows 11 probes and the policies added beside older Settings values, as Microsoft's
// pages give them: every DWORD's data is the policy template's enabled or disabled value, so a
// "Disable..." value is patched to 1 and an "Allow..." or "Enable..." value to 0.
TEST_F(RegistryCatalogue, HoldsTheWindows11ProbesWithTheDataOfTheirTemplates) {
  struct TRow {
    size_t Number;
    const wchar_t* Name;
    TRegistryHive Hive;
    const wchar_t* Key;
    const wchar_t* Value;
    int32_t Default;
    int32_t Patched;
  };
  constexpr TRegistryHive LM = rhLocalMachine;
  constexpr TRegistryHive CU = rhCurrentUser;
  const TRow rows[] = {
      {9, L"Microsoft Advertisement Identifier", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AdvertisingInfo", L"DisabledByGroupPolicy", 0,
       1},
      {34, L"Microsoft Feedback", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
       L"DoNotShowFeedbackNotifications", 0, 1},
      {45, L"Windows Recall Snapshots", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI",
       L"DisableAIDataAnalysis", 0, 1},
      {45, L"Windows Recall Snapshots", CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI",
       L"DisableAIDataAnalysis", 0, 1},
      {46, L"Windows Recall", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI",
       L"AllowRecallEnablement", 1, 0},
      {47, L"Windows Copilot", CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsCopilot",
       L"TurnOffWindowsCopilot", 0, 1},
      {48, L"Activity History", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\System",
       L"EnableActivityFeed", 1, 0},
      {48, L"Activity History", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\System",
       L"PublishUserActivities", 1, 0},
      {48, L"Activity History", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\System",
       L"UploadUserActivities", 1, 0},
      {49, L"Tailored Experiences", CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\CloudContent",
       L"DisableTailoredExperiencesWithDiagnosticData", 0, 1},
      {50, L"Online Speech Recognition", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\InputPersonalization", L"AllowInputPersonalization", 1,
       0},
      {50, L"Online Speech Recognition", CU,
       L"\\SOFTWARE\\Microsoft\\Speech_OneCore\\Settings\\OnlineSpeechPrivacy", L"HasAccepted", 1,
       0},
      {51, L"Online Tips", LM,
       L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", L"AllowOnlineTips", 1,
       0},
      {52, L"Windows Widgets", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Dsh",
       L"AllowNewsAndInterests", 1, 0},
      {53, L"Search Highlights", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search",
       L"EnableDynamicContentInWSB", 1, 0},
      {54, L"Find My Device", LM, L"\\SOFTWARE\\Policies\\Microsoft\\FindMyDevice",
       L"AllowFindMyDevice", 1, 0},
      {55, L"Microsoft Edge Diagnostic Data", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Edge",
       L"DiagnosticData", 1, 0},
      {56, L"Diagnostic Logs and Dumps", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", L"LimitDiagnosticLogCollection",
       0, 1},
      {56, L"Diagnostic Logs and Dumps", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", L"LimitDumpCollection", 0, 1},
      {57, L"OneSettings Downloads", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", L"DisableOneSettingsDownloads",
       0, 1},
      {58, L"Windows Error Reporting", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Error Reporting", L"Disabled", 0, 1},
      {59, L"App and Device Inventory", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AppCompat",
       L"DisableInstallTracing", 0, 1},
      {59, L"App and Device Inventory", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AppCompat",
       L"DisableAPISamping", 0, 1},
      {59, L"App and Device Inventory", LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AppCompat",
       L"DisableApplicationFootprint", 0, 1},
      {60, L"Account Notifications", CU,
       L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\CurrentVersion\\AccountNotifications",
       L"DisableAccountNotifications", 0, 1},
      {61, L"Microsoft Edge Personalization Reporting", LM,
       L"\\SOFTWARE\\Policies\\Microsoft\\Edge", L"PersonalizationReportingEnabled", 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ToUtf8(std::wstring(row.Name) + L": " + row.Value));
    const TRegistryPatcher& probe = ProbeNo(row.Number);
    EXPECT_EQ(probe.Name(), row.Name);
    const TRegistryPatchInteger* found = nullptr;
    for (const auto& patch : probe.Patchs()) {
      if (patch->ValueName() == row.Value && patch->Hive() == row.Hive)
        found = dynamic_cast<TRegistryPatchInteger*>(patch.get());
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Hive(), row.Hive);
    EXPECT_EQ(found->KeyPath(), row.Key);
    EXPECT_EQ(found->DefaultValue(), row.Default);
    EXPECT_EQ(found->PatchedValue(), row.Patched);
  }
  // Find My Device, Edge's policies (Edge then says it is managed) and error reporting (no crash
  // reports, no solutions) cost what many rely on: Fix All leaves them alone.
  const std::set<size_t> optional = {54, 55, 58, 61};
  for (size_t number = 45; number <= FList.size(); ++number) {
    EXPECT_EQ(ProbeNo(number).IsOptional(), optional.count(number) == 1) << number;
  }
}

TEST_F(RegistryCatalogue, LoadingAgainGivesTheSameProbesAndReadsNothing) {
  LoadRegistryRules(FList, FMachine.Registry(), false);
  EXPECT_EQ(FList.size(), 61u);
  EXPECT_FALSE(FList.front()->CreateKey());
  EXPECT_TRUE(FMachine.Reg().Accesses().empty());
}

TEST_F(RegistryCatalogue, NamesPassThroughTheTranslationLookup) {
  Translation::Load({{L"Telemetry", L"T\u00e9l\u00e9m\u00e9trie"}});
  LoadRegistryRules(FList, FMachine.Registry(), true);
  Translation::Load({});
  EXPECT_EQ(FList.front()->Name(), L"T\u00e9l\u00e9m\u00e9trie");
  EXPECT_EQ(FList.back()->Name(), L"Microsoft Edge Personalization Reporting");
}

TEST_F(RegistryCatalogue, OnWindows10AnEmptyMachineListsEveryProbeUnpatchedThenFixesAndRollsBack) {
  FList.resize(44);  // the probes a listing writes the defaults of
  for (const auto& probe : FList) EXPECT_EQ(probe->Status(), psUnpatched) << ToUtf8(probe->Name());
  for (const auto& probe : FList) EXPECT_TRUE(probe->Apply(pmPatch)) << ToUtf8(probe->Name());
  for (const auto& probe : FList) EXPECT_EQ(probe->Status(), psPatched) << ToUtf8(probe->Name());
  for (const auto& probe : FList) EXPECT_TRUE(probe->Apply(pmUnpatch)) << ToUtf8(probe->Name());
  for (const auto& probe : FList) EXPECT_EQ(probe->Status(), psUnpatched);
  // Both views hold the default of a redirected key, one copy lives in a shared key.
  const auto& reg = FMachine.Reg();
  EXPECT_EQ(reg.GetDword(TRegistryRoot::LocalMachine,
                         L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search", TRegView::Reg32,
                         L"CortanaEnabled"),
            1u);
  EXPECT_TRUE(reg.HasKey(TRegistryRoot::LocalMachine,
                         L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Search",
                         TRegView::Reg64));
  EXPECT_FALSE(
      reg.HasKey(TRegistryRoot::LocalMachine, L"SOFTWARE\\WOW6432Node\\Policies", TRegView::Reg64));
  EXPECT_EQ(reg.OpenHandles(), 0u);
}

// A policy's absence is "not configured"; its default written by a mere listing would switch
// the feature on where Windows leaves it off (AllowRecallEnablement = 1 makes Recall available).
TEST_F(RegistryCatalogue, OnWindows10AListingLeavesTheWindows11PoliciesNotConfigured) {
  for (size_t i = 44; i < FList.size(); ++i) {
    EXPECT_EQ(FList[i]->Status(), psUnknown) << ToUtf8(FList[i]->Name());
  }
  EXPECT_EQ(FMachine.Reg().KeyCount(), 0u);
  EXPECT_EQ(FMachine.Reg().OpenHandles(), 0u);
}

TEST_F(RegistryCatalogue, BeforeWindows10AnEmptyMachineListsNothingAndWritesNothing) {
  LoadRegistryRules(FList, FMachine.Registry(), false);
  for (const auto& probe : FList) {
    EXPECT_EQ(probe->Status(), psUnknown);
    EXPECT_FALSE(probe->Apply(pmPatch));
  }
  EXPECT_EQ(FMachine.Reg().KeyCount(), 0u);
}

// An app-permission probe on the machines it meets: a machine of today has only the
// ConsentStore, an older build only the DeviceAccess store. Read without creating, the probe
// follows whichever store exists, and Fix and Unfix change only what is there.
TEST(RegistryCatalogueAppPermission, FollowsTheStoreThatExistsAndWritesOnlyThere) {
  constexpr auto CU = TRegistryRoot::CurrentUser;
  const std::wstring oldKey =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\"
      L"{E5323777-F976-4f5b-9B55-B94699C46E44}";
  const std::wstring newKey =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\webca"
      L"m";
  struct TCase {
    const char* Machine;
    std::optional<std::wstring> Old;  // DeviceAccess "value"
    std::optional<std::wstring> New;  // ConsentStore "Value"
    TPatchStatus Before;
  };
  const TCase cases[] = {
      {"today's machine, camera allowed", std::nullopt, L"Allow", psUnpatched},
      {"today's machine, camera denied in Settings", std::nullopt, L"Deny", psPatched},
      {"older build", L"Allow", std::nullopt, psUnpatched},
      {"both stores", L"Allow", L"Allow", psUnpatched},
      {"both stores, only the old one denied", L"Deny", L"allow", psUnpatched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Machine);
    TMemoryMachine machine;
    auto& reg = machine.Reg();
    if (c.Old) reg.PutString(CU, oldKey, TRegView::Reg64, L"value", *c.Old);
    if (c.New) reg.PutString(CU, newKey, TRegView::Reg64, L"Value", *c.New);
    TRegistryPatcherList list;
    LoadRegistryRules(list, machine.Registry(), false);
    const TRegistryPatcher& camera = *list.at(21);
    ASSERT_EQ(camera.Name(), L"Applications can access to the Camera");

    EXPECT_EQ(camera.Status(), c.Before);
    camera.Apply(pmPatch);
    EXPECT_EQ(camera.Status(), psPatched);
    const auto stored = [&](const std::wstring& key, const wchar_t* name) {
      return reg.GetString(CU, key, TRegView::Reg64, name);
    };
    EXPECT_EQ(stored(oldKey, L"value"),
              c.Old ? std::optional<std::wstring>(L"Deny") : std::nullopt);
    EXPECT_EQ(stored(newKey, L"Value"),
              c.New ? std::optional<std::wstring>(L"Deny") : std::nullopt);

    camera.Apply(pmUnpatch);
    EXPECT_EQ(camera.Status(), psUnpatched);
    EXPECT_EQ(stored(oldKey, L"value"),
              c.Old ? std::optional<std::wstring>(L"Allow") : std::nullopt);
    EXPECT_EQ(stored(newKey, L"Value"),
              c.New ? std::optional<std::wstring>(L"Allow") : std::nullopt);
    // Without the create-key flag a missing store stays missing.
    EXPECT_EQ(reg.HasKey(CU, oldKey, TRegView::Reg64), c.Old.has_value());
    EXPECT_EQ(reg.HasKey(CU, newKey, TRegView::Reg64), c.New.has_value());
    EXPECT_EQ(reg.OpenHandles(), 0u);
  }
}

// On Windows 10 the first read gives the missing store its default, so Fix switches both off and
// a machine of today ends with "Deny" where Windows reads it.
TEST(RegistryCatalogueAppPermission, OnWindows10TheMissingStoreIsCreatedAndBothAreFixed) {
  constexpr auto CU = TRegistryRoot::CurrentUser;
  TMemoryMachine machine;
  auto& reg = machine.Reg();
  const std::wstring newKey =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\webca"
      L"m";
  reg.PutString(CU, newKey, TRegView::Reg64, L"Value", L"Allow");
  TRegistryPatcherList list;
  LoadRegistryRules(list, machine.Registry(), true);
  const TRegistryPatcher& camera = *list.at(21);
  EXPECT_EQ(camera.Status(), psUnpatched);
  EXPECT_TRUE(camera.Apply(pmPatch));
  EXPECT_EQ(camera.Status(), psPatched);
  EXPECT_EQ(reg.GetString(CU, newKey, TRegView::Reg64, L"Value"), L"Deny");
  EXPECT_EQ(reg.GetString(CU,
                          L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\"
                          L"{E5323777-F976-4f5b-9B55-B94699C46E44}",
                          TRegView::Reg64, L"value"),
            L"Deny");
}

TEST(RegistryCatalogueGlobal, LoadsOnTheInstalledPlatformWithItsVersionTest) {
  TMemoryMachine machine;
  machine.SetWindows10(false);
  IPlatform* before = SetCurrentPlatform(&machine);
  LoadRegistryRules();
  ASSERT_TRUE(RegistryPatcherList);
  EXPECT_EQ(RegistryPatcherList->size(), 61u);
  EXPECT_FALSE(RegistryPatcherList->front()->CreateKey());
  EXPECT_FALSE(UntRules::IsWindows10OrGreater());
  RegistryPatcherList.reset();
  SetCurrentPlatform(before);
}

}  // namespace
