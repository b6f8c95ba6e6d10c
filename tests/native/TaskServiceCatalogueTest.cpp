// The task folders, the service names and the life cycle of the whole catalogue.
#include <gtest/gtest.h>

#include <map>

#include "platform/TextConvert.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"

namespace {

class TaskServiceCatalogue : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  IPlatform* FPrevious = nullptr;

  void SetUp() override {
    FPrevious = SetCurrentPlatform(&FMachine);
    CreateRules();
  }
  void TearDown() override {
    FreeRules();
    SetCurrentPlatform(FPrevious);
  }
};

TEST_F(TaskServiceCatalogue, HoldsTheFoldersAndNamesOfTheTable) {
  ASSERT_TRUE(TaskSchedulerPatcherList);
  const auto& folders = *TaskSchedulerPatcherList;
  const std::vector<std::pair<std::wstring, size_t>> expected = {
      {L"\\Microsoft\\Windows\\Customer Experience Improvement Program", 4},
      {L"\\Microsoft\\Windows\\Application Experience", 4},
      {L"\\Microsoft\\Windows\\DiskDiagnostic", 2},
      {L"\\WPD", 1},
      {L"\\Microsoft\\Windows\\Media Center", 19},
      {L"\\Microsoft\\Office", 3},
      {L"\\Microsoft\\Office\\OfficeTelemetry", 2},
      {L"\\Microsoft\\Windows\\Power Efficiency Diagnostics", 1},
      {L"\\Microsoft\\Windows\\Shell", 2},
      {L"\\Microsoft\\Windows\\Autochk", 1},
      {L"\\Microsoft\\Windows\\Maintenance", 1},
  };
  std::vector<std::pair<std::wstring, size_t>> shape;
  std::map<std::wstring, std::vector<size_t>> foldersOfName;
  size_t names = 0;
  for (size_t i = 0; i < folders.size(); ++i) {
    shape.emplace_back(folders[i]->Path(), folders[i]->Names().size());
    names += folders[i]->Names().size();
    for (const auto& name : folders[i]->Names()) foldersOfName[name].push_back(i + 1);
    EXPECT_TRUE(folders[i]->Items().empty()) << "nothing is read at start-up";
  }
  EXPECT_EQ(shape, expected);
  EXPECT_EQ(names, 40u);
  EXPECT_EQ(foldersOfName[L"OfficeTelemetryAgentLogOn2016"], (std::vector<size_t>{6, 7}));
  for (const auto& [name, where] : foldersOfName) {
    if (name != L"OfficeTelemetryAgentLogOn2016") {
      EXPECT_EQ(where.size(), 1u) << ToUtf8(name);
    }
  }
  EXPECT_EQ(folders[0]->Names(),
            (std::vector<std::wstring>{L"Consolidator", L"KernelCeipTask", L"UsbCeip", L"BthSQM"}));
  EXPECT_EQ(folders[3]->Names()[0], L"SqmUpload_S-1-5-21-324463361-4016055161-2943779436-1000");
  EXPECT_EQ(folders[4]->Names().back(), L"UpdateRecordPath");
  EXPECT_EQ(folders[5]->Names()[0], L"Office ClickToRun Service Monitor");
}

TEST_F(TaskServiceCatalogue, HoldsTheEightServicesInOrderAndNoItems) {
  ASSERT_TRUE(ServicesPatcher);
  EXPECT_EQ(
      ServicesPatcher->Names(),
      (std::vector<std::wstring>{L"DcpSvc", L"DiagTrack", L"fsvc", L"SensrSvc", L"SensorService",
                                 L"bthserv", L"WerSvc", L"dmwappushservice"}));
  EXPECT_TRUE(ServicesPatcher->Items().empty());
  LoadServicesRules();
  EXPECT_EQ(ServicesPatcher->Names().size(), 8u) << "loading again starts from a clear list";
}

TEST_F(TaskServiceCatalogue, StartUpLoadsAllThreeAndExitEmptiesTheGlobals) {
  EXPECT_EQ(RegistryPatcherList->size(), 61u);
  EXPECT_EQ(TaskSchedulerPatcherList->size(), 11u);
  FreeRules();
  EXPECT_FALSE(RegistryPatcherList);
  EXPECT_FALSE(TaskSchedulerPatcherList);
  EXPECT_FALSE(ServicesPatcher);
  FreeRules();  // twice is harmless
  CreateRules();
  EXPECT_EQ(TaskSchedulerPatcherList->size(), 11u);
}

TEST_F(TaskServiceCatalogue, EnumeratesOnAMachineThatHasOnlySomeOfThem) {
  FMachine.Tasks().AddTask(L"\\Microsoft\\Office\\OfficeTelemetry",
                           L"officetelemetryagentlogon2016");
  FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Autochk", L"Proxy", false);
  FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto);
  FMachine.Svc().Install(L"WerSvc", SvcStart::Disabled);
  std::vector<std::wstring> found;
  for (const auto& folder : *TaskSchedulerPatcherList) {
    folder->RenderItems();  // Media Center and the rest are missing: no items, no error
    for (const auto& item : folder->Items()) found.push_back(item->Name());
  }
  ServicesPatcher->RenderItems();
  for (const auto& item : ServicesPatcher->Items()) found.push_back(item->ServiceName());
  EXPECT_EQ(found, (std::vector<std::wstring>{L"officetelemetryagentlogon2016", L"Proxy",
                                              L"DiagTrack", L"WerSvc"}));
  EXPECT_EQ(ServicesPatcher->Items()[1]->Status(), ssDisabled);
}

}  // namespace
