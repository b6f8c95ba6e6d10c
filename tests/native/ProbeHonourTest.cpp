// Whether a machine honours a probe, by its edition and build: the rule as a table, the reading of
// the two values Windows keeps of itself, and what the command line and the tree's tip make of it.
#include <gtest/gtest.h>

#include <optional>

#include "../common/JsonReader.h"
#include "CliTestHost.h"
#include "platform/TextConvert.h"
#include "probes/ProbeHonour.h"

namespace {

const std::wstring kVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

TEST(ProbeHonour, ReasonByProbeEditionAndBuild) {
  struct TCase {
    const char* Probe;
    const wchar_t* Edition;
    std::optional<uint32_t> Build;
    const wchar_t* Reason;  // null: honoured
  };
  const TCase cases[] = {
      // The telemetry rule: 0 counts only on Enterprise, Education and Server.
      {"registry/telemetry", L"Core", 19045,
       L"Only Enterprise, Education and Server editions honour it; this PC runs Windows Home "
       L"(EditionID Core)"},
      {"registry/telemetry", L"Professional", 26100,
       L"Only Enterprise, Education and Server editions honour it; this PC runs Windows Pro "
       L"(EditionID Professional)"},
      {"registry/telemetry", L"EnterpriseS", 17763, nullptr},
      {"registry/telemetry", L"EducationN", 26100, nullptr},
      {"registry/telemetry", L"ServerDatacenter", 20348, nullptr},
      {"registry/telemetry", L"IoTEnterprise", 26100, nullptr},
      // Pro Education is a Pro edition, whatever its name says.
      {"REGISTRY/Telemetry", L"ProfessionalEducation", 26100,
       L"Only Enterprise, Education and Server editions honour it; this PC runs Windows Pro "
       L"(EditionID ProfessionalEducation)"},
      // Recall: not Home, and not before Windows 11 24H2; both reasons when both hold.
      {"registry/windows-recall", L"Core", 26100,
       L"Only Pro, Enterprise and Education editions honour it; this PC runs Windows Home "
       L"(EditionID Core)"},
      {"registry/windows-recall", L"CoreSingleLanguage", 22631,
       L"Only Pro, Enterprise and Education editions honour it; this PC runs Windows Home "
       L"(EditionID CoreSingleLanguage); it needs Windows 11 version 24H2 (build 26100) or "
       L"later; this PC runs build 22631"},
      {"registry/windows-recall", L"Enterprise", 22631,
       L"It needs Windows 11 version 24H2 (build 26100) or later; this PC runs build 22631"},
      {"registry/windows-recall", L"Enterprise", 26100, nullptr},
      {"registry/windows-recall", L"CloudEdition", 26100,
       L"Only Pro, Enterprise and Education editions honour it; this PC runs Windows SE "
       L"(EditionID CloudEdition)"},
      {"registry/windows-recall-snapshots", L"CloudEdition", 26200,
       L"Only Pro, Enterprise and Education editions honour it; this PC runs Windows SE "
       L"(EditionID CloudEdition)"},
      {"registry/windows-recall-snapshots", L"Professional", 26100, nullptr},
      {"registry/windows-copilot", L"Core", 22631,
       L"Only Pro, Enterprise and Education editions honour it; this PC runs Windows Home "
       L"(EditionID Core)"},
      {"registry/windows-copilot", L"Professional", 19041,
       L"It needs Windows 10 version 21H2 (build 19044) or later; this PC runs build 19041"},
      // Widgets: Windows 11 only, SE included.
      {"registry/windows-widgets", L"CloudEdition", 22000, nullptr},
      {"registry/windows-widgets", L"Professional", 19045,
       L"It needs Windows 11 version 21H2 (build 22000) or later; this PC runs build 19045"},
      // Windows 11 24H2's inventory and account-notification policies; SE honours them.
      {"registry/app-and-device-inventory", L"CloudEdition", 26100, nullptr},
      {"registry/account-notifications", L"Professional", 22631,
       L"It needs Windows 11 version 24H2 (build 26100) or later; this PC runs build 22631"},
      {"registry/diagnostic-logs-and-dumps", L"Core", 19045,
       L"Only Pro, Enterprise, Education and SE editions honour it; this PC runs Windows Home "
       L"(EditionID Core); it needs Windows 11 version 21H2 (build 22000) or later; this PC runs "
       L"build 19045"},
      {"registry/windows-error-reporting", L"Core", 26100,
       L"Only Pro, Enterprise, Education and SE editions honour it; this PC runs Windows Home "
       L"(EditionID Core)"},
      {"registry/windows-error-reporting", L"Enterprise", 19045, nullptr},
      // What the machine does not say, or an edition the table does not know, is no reason.
      {"registry/windows-recall", L"", std::nullopt, nullptr},
      {"registry/windows-recall", L"Core", std::nullopt,
       L"Only Pro, Enterprise and Education editions honour it; this PC runs Windows Home "
       L"(EditionID Core)"},
      {"registry/windows-recall", L"", 22000,
       L"It needs Windows 11 version 24H2 (build 26100) or later; this PC runs build 22000"},
      {"registry/windows-recall", L"Starter", 26100, nullptr},
      // Probes without a rule are honoured everywhere.
      {"registry/activity-history", L"Core", 10240, nullptr},
      {"task/Microsoft/Windows/Autochk/Proxy", L"Core", 10240, nullptr},
      {"registry/no-such-probe", L"Core", 10240, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Probe) + " on " + ToUtf8(c.Edition) + " " +
                 (c.Build ? std::to_string(*c.Build) : "?"));
    const auto reason = NotHonouredReason(c.Probe, {c.Edition, c.Build});
    if (c.Reason) {
      ASSERT_TRUE(reason);
      EXPECT_EQ(*reason, c.Reason);
    } else {
      EXPECT_FALSE(reason) << ToUtf8(*reason);
    }
  }
}

TEST(ProbeHonour, ReadsEditionAndBuildLeavingWhatIsMissingOrOfAnotherTypeEmpty) {
  constexpr auto LM = TRegistryRoot::LocalMachine;
  struct TCase {
    const char* Machine;
    std::optional<std::wstring> Edition;
    std::optional<std::wstring> Build;
    bool BuildAsDword;
    std::wstring WantEdition;
    std::optional<uint32_t> WantBuild;
  };
  const TCase cases[] = {
      {"Windows 11 Home 24H2", L"Core", L"26100", false, L"Core", 26100},
      {"no key at all (Wine)", std::nullopt, std::nullopt, false, L"", std::nullopt},
      {"build only", std::nullopt, L"19045", false, L"", 19045},
      {"build that is no number", L"Enterprise", L"26100.1", false, L"Enterprise", std::nullopt},
      {"build stored as a DWORD", L"Professional", L"", true, L"Professional", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Machine);
    TMemoryMachine machine;
    auto& reg = machine.Reg();
    if (c.Edition) reg.PutString(LM, kVersionKey, TRegView::Reg64, L"EditionID", *c.Edition);
    if (c.BuildAsDword) {
      reg.PutDword(LM, kVersionKey, TRegView::Reg64, L"CurrentBuildNumber", 26100);
    } else if (c.Build) {
      reg.PutString(LM, kVersionKey, TRegView::Reg64, L"CurrentBuildNumber", *c.Build);
    }
    const size_t keys = reg.KeyCount();
    const TSystemEdition edition = ReadSystemEdition(machine.Registry());
    EXPECT_EQ(edition.EditionId, c.WantEdition);
    EXPECT_EQ(edition.Build, c.WantBuild);
    // Read with read rights only: nothing created, nothing left open.
    EXPECT_EQ(reg.KeyCount(), keys);
    EXPECT_EQ(reg.OpenHandles(), 0u);
  }
}

TEST(ProbeHonour, TheTreeTipAddsTheReasonOnALineOfItsOwn) {
  TMemoryMachine machine;
  machine.Reg().PutString(TRegistryRoot::LocalMachine, kVersionKey, TRegView::Reg64, L"EditionID",
                          L"Core");
  IPlatform* before = SetCurrentPlatform(&machine);
  const std::wstring withTip = WithHonourTip(L"Costs something", "registry/windows-recall");
  const std::wstring alone = WithHonourTip(L"", "registry/windows-copilot");
  const std::wstring honoured = WithHonourTip(L"Costs something", "registry/activity-history");
  const std::wstring noProbe = WithHonourTip(L"", "");
  SetCurrentPlatform(before);
  EXPECT_EQ(withTip,
            L"Costs something\nNot honoured on this PC: Only Pro, Enterprise and Education "
            L"editions honour it; this PC runs Windows Home (EditionID Core)");
  EXPECT_EQ(alone.rfind(L"Not honoured on this PC: Only Pro, Enterprise and Education", 0), 0u);
  EXPECT_EQ(honoured, L"Costs something");
  EXPECT_EQ(noProbe, L"");
}

// The command line says it in list --json and in both forms of explain, for every probe.
class CliHonour : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TTestCliHost FHost;

  void PlantEdition(const wchar_t* edition) {
    FMachine.Reg().PutString(TRegistryRoot::LocalMachine, kVersionKey, TRegView::Reg64,
                             L"EditionID", edition);
    FMachine.Reg().PutString(TRegistryRoot::LocalMachine, kVersionKey, TRegView::Reg64,
                             L"CurrentBuildNumber", L"26100");
  }
  std::optional<TJson> RunJson(const std::vector<std::string>& args) {
    FHost.Out.clear();
    EXPECT_EQ(RunCliOn(FMachine, FHost, args), CliExit::Done) << FHost.Err;
    std::string error;
    auto json = ParseJson(FHost.Out, &error);
    EXPECT_TRUE(json) << error;
    return json;
  }
};

TEST_F(CliHonour, ExplainAndListSayWhichProbesThisEditionDoesNotHonour) {
  struct TCase {
    const wchar_t* Edition;
    bool RecallHonoured;
    bool TelemetryHonoured;
  };
  for (const TCase c : {TCase{L"Core", false, false}, TCase{L"Professional", true, false},
                        TCase{L"Enterprise", true, true}}) {
    SCOPED_TRACE(ToUtf8(c.Edition));
    PlantEdition(c.Edition);
    const auto explained = RunJson({"explain", "registry/windows-recall", "--json"});
    ASSERT_TRUE(explained);
    const TJson& recall = explained->Array().at(0);
    EXPECT_EQ(recall["honoured"].Bool(), c.RecallHonoured);
    if (c.RecallHonoured) {
      EXPECT_TRUE(recall["whyNotHonoured"].IsNull());
    } else {
      EXPECT_NE(recall["whyNotHonoured"].String().find("EditionID Core"), std::string::npos);
    }

    const auto listed = RunJson({"list", "--json"});
    ASSERT_TRUE(listed);
    size_t notHonoured = 0;
    for (const TJson& probe : (*listed)["probes"].Array()) {
      SCOPED_TRACE(probe["id"].String());
      ASSERT_TRUE(probe.Has("honoured"));
      ASSERT_TRUE(probe.Has("whyNotHonoured"));
      if (!probe["honoured"].Bool()) ++notHonoured;
      if (probe["id"].String() == "registry/telemetry") {
        EXPECT_EQ(probe["honoured"].Bool(), c.TelemetryHonoured);
      }
    }
    // Home: telemetry, the two Recall probes, Copilot, widgets, search highlights, diagnostic
    // logs and dumps, OneSettings, error reporting, inventory and account notifications; Pro:
    // telemetry alone.
    EXPECT_EQ(notHonoured, c.Edition == std::wstring(L"Core")           ? 11u
                           : c.Edition == std::wstring(L"Professional") ? 1u
                                                                        : 0u);

    FHost.Out.clear();
    ASSERT_EQ(RunCliOn(FMachine, FHost, {"explain", "registry/windows-recall"}), CliExit::Done);
    EXPECT_EQ(FHost.Out.find("Honoured:     no, on this PC: ") != std::string::npos,
              !c.RecallHonoured)
        << FHost.Out;
  }
}

}  // namespace
