// The service probes against the in-memory machine's service control manager.
#include <gtest/gtest.h>

#include "../common/ErrorOf.h"
#include "platform/OsError.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntServicesPatcherObject.h"

namespace {

class ServicesPatcherTest : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TMemoryServices& Svc() { return FMachine.Svc(); }
  TServicesPatcher FPatcher{FMachine.Services()};

  TServicesItem Item(const std::wstring& name) { return TServicesItem(FMachine.Services(), name); }

  void TearDown() override { EXPECT_EQ(Svc().OpenManagers(), 0u) << "a manager was left open"; }

  std::vector<std::wstring> ItemNames() const {
    std::vector<std::wstring> names;
    for (const auto& item : FPatcher.Items()) names.push_back(item->ServiceName());
    return names;
  }
};

TEST_F(ServicesPatcherTest, StartTypeGivesTheStatus) {
  const struct {
    uint32_t StartType;
    TServiceStatus Expected;
  } cases[] = {
      {SvcStart::Boot, ssEnabled},   {SvcStart::System, ssEnabled},    {SvcStart::Auto, ssEnabled},
      {SvcStart::Demand, ssEnabled}, {SvcStart::Disabled, ssDisabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.StartType);
    Svc().Install(L"DiagTrack", c.StartType);
    EXPECT_EQ(Item(L"DiagTrack").Status(), c.Expected);
  }
  Svc().Uninstall(L"DiagTrack");
  EXPECT_EQ(Item(L"DiagTrack").Status(), ssUnknown);
}

TEST_F(ServicesPatcherTest, ApplyChangesOnlyAServiceInTheOppositeState) {
  const struct {
    uint32_t Before;
    TPatchMode Mode;
    bool Result;
    uint32_t After;
  } cases[] = {
      {SvcStart::Demand, pmPatch, true, SvcStart::Disabled},
      {SvcStart::Auto, pmPatch, true, SvcStart::Disabled},
      {SvcStart::Boot, pmPatch, true, SvcStart::Disabled},
      {SvcStart::Disabled, pmUnpatch, true, SvcStart::Auto},  // automatic, not what it was
      {SvcStart::Disabled, pmPatch, false, SvcStart::Disabled},
      {SvcStart::Demand, pmUnpatch, false, SvcStart::Demand},
      {SvcStart::Auto, pmUnpatch, false, SvcStart::Auto},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Before) + (c.Mode == pmPatch ? " patch" : " unpatch"));
    Svc().Install(L"WerSvc", c.Before);
    Svc().ClearCalls();
    EXPECT_EQ(Item(L"wersvc").Apply(c.Mode), c.Result);
    EXPECT_EQ(Svc().StartTypeOf(L"WerSvc"), c.After);
    EXPECT_EQ(Svc().Calls("ChangeServiceConfigW"), c.Result ? 1u : 0u);
  }
}

TEST_F(ServicesPatcherTest, DemandServiceGoesDisabledThenAutomatic) {
  Svc().Install(L"bthserv", SvcStart::Demand);
  const auto item = Item(L"bthserv");
  EXPECT_EQ(item.Status(), ssEnabled);
  EXPECT_TRUE(item.Apply(pmPatch));
  EXPECT_EQ(item.Status(), ssDisabled);
  EXPECT_TRUE(item.Apply(pmUnpatch));
  EXPECT_EQ(Svc().StartTypeOf(L"bthserv"), SvcStart::Auto);
}

TEST_F(ServicesPatcherTest, NotInstalledIsUnknownAndApplyDoesNothing) {
  const auto item = Item(L"DcpSvc");
  EXPECT_EQ(item.Status(), ssUnknown);
  EXPECT_FALSE(item.Apply(pmPatch));
  EXPECT_FALSE(item.Apply(pmUnpatch));
  EXPECT_EQ(Svc().Calls("ChangeServiceConfigW"), 0u);
}

// The list is read once and each catalogue service's configuration once, with its status;
// descriptions are asked for only when wanted.
TEST_F(ServicesPatcherTest, RenderItemsKeepsCatalogueOrderAndSpellingWithOneReadEach) {
  Svc().Install(L"Other", SvcStart::Auto);
  Svc().Install(L"DIAGTRACK", SvcStart::Auto, L"Connected user experiences");
  Svc().Install(L"WerSvc", SvcStart::Disabled, L"Error reporting");
  for (const wchar_t* name : {L"WerSvc", L"DcpSvc", L"DiagTrack"}) FPatcher.Add(name);
  Svc().ClearCalls();
  FPatcher.RenderItems();
  EXPECT_EQ(ItemNames(), (std::vector<std::wstring>{L"WerSvc", L"DiagTrack"}));
  EXPECT_EQ(FPatcher.Items()[0]->ListedStatus(), ssDisabled);
  EXPECT_EQ(FPatcher.Items()[1]->ListedStatus(), ssEnabled)
      << "found under the catalogue's spelling";
  EXPECT_EQ(Svc().Calls("EnumServicesStatusExW"), 1u);
  EXPECT_EQ(Svc().Calls("OpenServiceW"), 2u) << "only the catalogue's installed services";
  EXPECT_EQ(Svc().Calls("QueryServiceConfigW"), 2u);
  EXPECT_EQ(Svc().Calls("QueryServiceConfig2W"), 0u);
  EXPECT_EQ(FPatcher.Items()[0]->Description(), L"");
  EXPECT_EQ(FPatcher.Items()[0]->ReadDescription(), L"Error reporting");
  EXPECT_EQ(FPatcher.Items()[1]->ReadDescription(), L"Connected user experiences");
  EXPECT_EQ(Svc().Calls("QueryServiceConfig2W"), 2u);
}

TEST_F(ServicesPatcherTest, DuplicateNameGivesTwoItemsAndClearEmptiesBothLists) {
  Svc().Install(L"fsvc", SvcStart::Auto);
  FPatcher.Add(L"fsvc");
  FPatcher.Add(L"FSVC");
  FPatcher.RenderItems();
  EXPECT_EQ(ItemNames(), (std::vector<std::wstring>{L"fsvc", L"FSVC"}));
  FPatcher.RenderItems();
  EXPECT_EQ(FPatcher.Items().size(), 2u) << "rebuilt, not appended";
  FPatcher.Clear();
  EXPECT_TRUE(FPatcher.Names().empty());
  EXPECT_TRUE(FPatcher.Items().empty());
  FPatcher.RenderItems();
  EXPECT_TRUE(FPatcher.Items().empty());
}

TEST_F(ServicesPatcherTest, UnreadableServiceStaysListedAndItsStatusIsAnError) {
  Svc().Install(L"SensrSvc", SvcStart::Demand, L"Sensor monitoring");
  Svc().Install(L"SensorService", SvcStart::Demand, L"Sensors");
  Svc().FailQueryConfig(L"SensrSvc", WinError::AccessDenied);
  Svc().FailOpenService(L"SensorService", WinError::AccessDenied);
  FPatcher.Add(L"SensrSvc");
  FPatcher.Add(L"SensorService");
  FPatcher.RenderItems();
  ASSERT_EQ(ItemNames(), (std::vector<std::wstring>{L"SensrSvc", L"SensorService"}));
  EXPECT_EQ(FPatcher.Items()[0]->ReadDescription(), L"");
  EXPECT_EQ(FPatcher.Items()[1]->ReadDescription(), L"");
  // Reporting such a service as enabled would be a guess.
  EXPECT_EQ(ErrorOf([&] { (void)FPatcher.Items()[0]->ListedStatus(); }), "QueryServiceConfigW 5");
  EXPECT_EQ(ErrorOf([&] { (void)FPatcher.Items()[1]->ListedStatus(); }), "OpenServiceW 5");
  EXPECT_EQ(ErrorOf([&] { (void)FPatcher.Items()[0]->Status(); }), "QueryServiceConfigW 5");
  EXPECT_EQ(ErrorOf([&] { (void)FPatcher.Items()[0]->Apply(pmPatch); }), "QueryServiceConfigW 5");
  EXPECT_EQ(ErrorOf([&] { (void)FPatcher.Items()[1]->Status(); }), "OpenServiceW 5");
  EXPECT_EQ(Svc().StartTypeOf(L"SensrSvc"), SvcStart::Demand);
}

TEST_F(ServicesPatcherTest, ManagerThatCannotBeOpenedRaisesFromEveryOperation) {
  Svc().Install(L"DiagTrack", SvcStart::Auto);
  FPatcher.Add(L"DiagTrack");
  FPatcher.RenderItems();
  ASSERT_EQ(FPatcher.Items().size(), 1u);
  const TServicesItem& item = *FPatcher.Items()[0];
  Svc().FailOpenManager(WinError::AccessDenied);
  EXPECT_EQ(ErrorOf([&] { (void)item.Status(); }), "OpenSCManagerW 5");
  EXPECT_EQ(ErrorOf([&] { (void)item.Apply(pmPatch); }), "OpenSCManagerW 5");
  EXPECT_EQ(ErrorOf([&] { FPatcher.RenderItems(); }), "OpenSCManagerW 5");
  EXPECT_TRUE(FPatcher.Items().empty()) << "the old items are gone";
}

TEST_F(ServicesPatcherTest, RefusedChangeRaisesNamingTheServiceAndLeavesTheStartType) {
  Svc().Install(L"dmwappushservice", SvcStart::Demand);
  Svc().FailChange(L"dmwappushservice", WinError::AccessDenied);
  try {
    (void)Item(L"dmwappushservice").Apply(pmPatch);
    ADD_FAILURE() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.Call(), "ChangeServiceConfigW");
    EXPECT_EQ(error.Code(), WinError::AccessDenied);
    EXPECT_NE(std::string(error.what()).find("dmwappushservice"), std::string::npos);
  }
  EXPECT_EQ(Svc().StartTypeOf(L"dmwappushservice"), SvcStart::Demand);
}

TEST_F(ServicesPatcherTest, AsksForTheManagerAndChangeRights) {
  Svc().Install(L"DiagTrack", SvcStart::Auto);
  FPatcher.Add(L"DiagTrack");
  FPatcher.RenderItems();
  (void)FPatcher.Items()[0]->Status();
  (void)FPatcher.Items()[0]->Apply(pmPatch);
  for (uint32_t access : Svc().ManagerAccesses()) EXPECT_EQ(access, 0x20015u);
  EXPECT_EQ(Svc().Calls("OpenSCManagerW"), 3u) << "one manager per operation";
  EXPECT_EQ(Svc().ServiceAccesses().back(), 0x0007u)
      << "SERVICE_QUERY_STATUS | SERVICE_CHANGE_CONFIG | SERVICE_QUERY_CONFIG";
}

TEST_F(ServicesPatcherTest, ListsOnceAndReadsEveryStatusAfresh) {
  for (int i = 0; i < 500; ++i) Svc().Install(L"Svc" + std::to_wstring(i), SvcStart::Demand);
  Svc().Install(L"DiagTrack", SvcStart::Auto);
  FPatcher.Add(L"DiagTrack");
  FPatcher.Add(L"DcpSvc");
  FPatcher.RenderItems();
  EXPECT_EQ(Svc().Calls("EnumServicesStatusExW"), 1u);
  EXPECT_EQ(Svc().Calls("QueryServiceConfigW"), 1u) << "only the catalogue's services are read";

  Svc().ClearCalls();
  const TServicesItem& item = *FPatcher.Items()[0];
  EXPECT_EQ(item.Status(), ssEnabled);
  Svc().Install(L"DiagTrack", SvcStart::Disabled);  // changed behind the probe's back
  EXPECT_EQ(item.Status(), ssDisabled);
  EXPECT_EQ(Svc().Calls("EnumServicesStatusExW"), 0u);
  EXPECT_EQ(Svc().Calls("QueryServiceConfigW"), 2u);
}

// A run passes one manager to every item: opened once, yet each status is read when asked.
TEST_F(ServicesPatcherTest, OneManagerServesARunAndStillReadsEveryStatusAnew) {
  Svc().Install(L"DiagTrack", SvcStart::Auto);
  Svc().Install(L"WerSvc", SvcStart::Disabled);
  FPatcher.Add(L"DiagTrack");
  FPatcher.Add(L"WerSvc");
  Svc().ClearCalls();
  {
    const auto manager = FMachine.Services().OpenManager();
    FPatcher.RenderItems(*manager);
    ASSERT_EQ(FPatcher.Items().size(), 2u);
    const TServicesItem& diagTrack = *FPatcher.Items()[0];
    const TServicesItem& werSvc = *FPatcher.Items()[1];
    EXPECT_EQ(diagTrack.Status(*manager), ssEnabled);
    EXPECT_TRUE(diagTrack.Apply(pmPatch, *manager));
    EXPECT_EQ(diagTrack.Status(*manager), ssDisabled) << "read after the change";
    Svc().Install(L"DiagTrack", SvcStart::Demand);
    EXPECT_EQ(diagTrack.Status(*manager), ssEnabled) << "a change made elsewhere is seen";
    EXPECT_TRUE(werSvc.Apply(pmUnpatch, *manager));
    EXPECT_EQ(Svc().StartTypeOf(L"WerSvc"), SvcStart::Auto);
    Svc().Uninstall(L"WerSvc");
    EXPECT_EQ(werSvc.Status(*manager), ssUnknown);
  }
  EXPECT_EQ(Svc().Calls("OpenSCManagerW"), 1u);
  EXPECT_EQ(Svc().OpenManagers(), 0u);
}

}  // namespace
