// The identifiers scripts name probes by: one per probe, derived from the catalogue, stable
// when the names are shown translated.
#include <gtest/gtest.h>

#include <set>

#include "cli/CliCatalogue.h"
#include "platform/Translation.h"
#include "platform/memory/MemoryMachine.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(CliCatalogue, GivesEveryProbeOneIdentifierOfItsKind) {
  TMemoryMachine machine;
  const TCliCatalogue catalogue(machine, true);
  std::map<TProbeKind, size_t> perKind;
  std::set<std::string> ids;
  std::vector<std::string> optional;
  for (const auto& probe : catalogue.Probes()) {
    ++perKind[probe.Kind];
    EXPECT_TRUE(ids.insert(Lower(probe.Id)).second) << "twice: " << probe.Id;
    EXPECT_EQ(probe.Id.rfind(std::string(KindName(probe.Kind)) + "/", 0), 0u) << probe.Id;
    EXPECT_EQ(catalogue.Find(probe.Id), &probe);
    if (probe.Optional) optional.push_back(probe.Id);
  }
  EXPECT_EQ(perKind[TProbeKind::Registry], 61u);
  EXPECT_EQ(perKind[TProbeKind::Task], 40u);
  EXPECT_EQ(perKind[TProbeKind::Service], 8u);
  EXPECT_EQ(optional, (std::vector<std::string>{
                          "registry/reveal-password", "registry/lockscreen-camera",
                          "registry/defer-windows-upgrades", "registry/microsoft-onedrive",
                          "registry/desktop-notification", "registry/microsoft-smartscreen",
                          "registry/find-my-device", "registry/microsoft-edge-diagnostic-data",
                          "registry/windows-error-reporting",
                          "registry/microsoft-edge-personalization-reporting"}));
}

TEST(CliCatalogue, IdentifiersReadAsDocumentedAndMatchInAnyLetterCase) {
  TMemoryMachine machine;
  const TCliCatalogue catalogue(machine, true);
  const struct {
    const char* Id;
    TProbeKind Kind;
    const wchar_t* Name;
  } cases[] = {
      {"registry/telemetry", TProbeKind::Registry, L"Telemetry"},
      {"registry/loose-coupling-synchronization-between-devices", TProbeKind::Registry,
       L"Loose Coupling, Synchronization Between Devices"},
      {"registry/office-v16-telemetry", TProbeKind::Registry, L"Office v16 Telemetry"},
      {"task/Microsoft/Windows/Autochk/Proxy", TProbeKind::Task, L"Proxy"},
      {"task/Microsoft/Windows/Application Experience/Microsoft Compatibility Appraiser",
       TProbeKind::Task, L"Microsoft Compatibility Appraiser"},
      {"task/WPD/SqmUpload_S-1-5-21-324463361-4016055161-2943779436-1000", TProbeKind::Task,
       nullptr},
      {"service/DiagTrack", TProbeKind::Service, L"DiagTrack"},
      {"SERVICE/diagtrack", TProbeKind::Service, L"DiagTrack"},
      {"Registry/Microsoft-Cortana", TProbeKind::Registry, L"Microsoft Cortana"},
  };
  for (const auto& c : cases) {
    const TCliProbe* probe = catalogue.Find(c.Id);
    ASSERT_NE(probe, nullptr) << c.Id;
    EXPECT_EQ(probe->Kind, c.Kind) << c.Id;
    if (c.Name) {
      EXPECT_EQ(probe->Name, c.Name) << c.Id;
    }
  }
  // The one task name wanted in two folders gives two probes, one per folder.
  const TCliProbe* office = catalogue.Find("task/Microsoft/Office/OfficeTelemetryAgentLogOn2016");
  const TCliProbe* telemetry =
      catalogue.Find("task/Microsoft/Office/OfficeTelemetry/OfficeTelemetryAgentLogOn2016");
  ASSERT_TRUE(office && telemetry);
  EXPECT_NE(office->Folder, telemetry->Folder);
  for (const char* unknown : {"registry/telemetr", "telemetry", "task/Proxy", "service/", ""}) {
    EXPECT_EQ(catalogue.Find(unknown), nullptr) << unknown;
  }
}

TEST(CliCatalogue, IdentifiersStayTheSameWhenTheNamesAreTranslated) {
  TMemoryMachine machine;
  Translation::Load(
      {{L"Telemetry", L"Telemetrie"}, {L"Microsoft Cortana", L"Cortana de Microsoft"}});
  const TCliCatalogue catalogue(machine, true);
  Translation::Load({});
  const TCliProbe* probe = catalogue.Find("registry/telemetry");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Name, L"Telemetrie");
  EXPECT_NE(catalogue.Find("registry/microsoft-cortana"), nullptr);
  EXPECT_EQ(catalogue.Find("registry/telemetrie"), nullptr);
}

TEST(CliCatalogue, IdentifierRules) {
  EXPECT_EQ(RegistryProbeId(L"  Let Windows -- track (app) "), "registry/let-windows-track-app");
  EXPECT_EQ(TaskProbeId(L"\\", L"Root Task"), "task/Root Task");
  EXPECT_EQ(TaskProbeId(L"\\A\\\\B\\", L"T"), "task/A/B/T");
  EXPECT_EQ(ServiceProbeId(L"WerSvc"), "service/WerSvc");
}

}  // namespace
