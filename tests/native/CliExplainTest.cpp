// stillmark-cli explain, and the explanations list --json carries, against the in-memory machine.
#include <gtest/gtest.h>

#include "../common/JsonReader.h"
#include "CliTestHost.h"
#include "probes/ProbeExplanation.h"

namespace {

class CliExplain : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TTestCliHost FHost;

  int Run(const std::vector<std::string>& args) { return RunCliOn(FMachine, FHost, args); }
};

TEST_F(CliExplain, TelemetryShowsBothValuesInBothViewsWithDefaultAndPatchedData) {
  // One of the two values set, the other absent; both keys are shared by the two views.
  const std::wstring key =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection";
  FMachine.Reg().PutDword(TRegistryRoot::LocalMachine, key, TRegView::Reg64, L"AllowTelemetry", 0);
  FHost.Elevated = false;
  ASSERT_EQ(Run({"explain", "registry/telemetry"}), CliExit::Done) << FHost.Err;
  const std::string& out = FHost.Out;
  for (const char* expected : {
           "registry/telemetry  Telemetry\n",
           "What it is:   Sends diagnostic data",
           "Home and Pro",
           "Marks:        edition rule\n",
           "HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection\\AllowTelemetry "
           "(REG_DWORD): "
           "default 1, patched 0\n",
           "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection\\"
           "AllowTelemetry (REG_DWORD): default 1, patched 0\n",
           "32-bit view: absent\n",
           "32-bit view: 0 (switched off)\n",
           "64-bit view: 0 (switched off)\n",
       }) {
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  }
  EXPECT_TRUE(FHost.Err.empty());
  // Explaining reads without creating: nothing new in the registry.
  EXPECT_FALSE(FMachine.Reg().HasKey(TRegistryRoot::LocalMachine,
                                     L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
                                     TRegView::Reg64));
}

TEST_F(CliExplain, TasksAndServicesShowWhatTheyTouch) {
  ASSERT_EQ(Run({"explain", "task/Microsoft/Windows/Autochk/Proxy", "SERVICE/bthserv"}),
            CliExit::Done);
  EXPECT_NE(FHost.Out.find("Scheduled task \\Microsoft\\Windows\\Autochk\\Proxy: default enabled, "
                           "patched disabled"),
            std::string::npos)
      << FHost.Out;
  EXPECT_NE(FHost.Out.find("Side effect:  Bluetooth devices stop working"), std::string::npos);
  EXPECT_NE(FHost.Out.find("Service bthserv: start type automatic"), std::string::npos);
}

TEST_F(CliExplain, UnknownIdentifiersExitTwoNamingEach) {
  EXPECT_EQ(Run({"explain", "registry/telemetry", "registry/nope", "task/none"}),
            CliExit::BadUsage);
  EXPECT_NE(FHost.Err.find("unknown identifier 'registry/nope'"), std::string::npos) << FHost.Err;
  EXPECT_NE(FHost.Err.find("unknown identifier 'task/none'"), std::string::npos);
  EXPECT_TRUE(FHost.Out.empty());
  EXPECT_EQ(Run({"explain"}), CliExit::BadUsage);
  EXPECT_EQ(Run({"explain", "--json"}), CliExit::BadUsage);
  FHost.Out.clear();
  FHost.Err.clear();
  EXPECT_EQ(Run({"explain", "--json", "registry/nope"}), CliExit::BadUsage);
  EXPECT_NE(FHost.Err.find("unknown identifier 'registry/nope'"), std::string::npos);
  EXPECT_TRUE(FHost.Out.empty()) << "no half-written JSON on a usage error";
}

TEST_F(CliExplain, JsonGivesTheSameFactsOneObjectPerProbeInTheOrderAsked) {
  const std::wstring key =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection";
  FMachine.Reg().PutDword(TRegistryRoot::LocalMachine, key, TRegView::Reg64, L"AllowTelemetry", 3);
  FHost.Elevated = false;
  ASSERT_EQ(Run({"explain", "--json", "service/BTHSERV", "registry/telemetry",
                 "task/Microsoft/Windows/Autochk/Proxy"}),
            CliExit::Done)
      << FHost.Err;
  std::string error;
  const auto json = ParseJson(FHost.Out, &error);
  ASSERT_TRUE(json) << error << "\n" << FHost.Out;
  const auto& probes = json->Array();
  ASSERT_EQ(probes.size(), 3u);

  const TJson& service = probes[0];
  EXPECT_EQ(service["id"].String(), "service/bthserv");
  EXPECT_EQ(service["kind"].String(), "service");
  EXPECT_EQ(service["service"].String(), "bthserv");
  EXPECT_EQ(service["default"].String(), "automatic");
  EXPECT_EQ(service["patched"].String(), "disabled");
  EXPECT_EQ(service["sideEffect"].String().rfind("Bluetooth devices stop working", 0), 0u);
  EXPECT_FALSE(service.Has("values"));

  const TJson& telemetry = probes[1];
  const auto facts = ProbeExplanation("registry/telemetry");
  ASSERT_TRUE(facts);
  EXPECT_EQ(telemetry["name"].String(), "Telemetry");
  EXPECT_FALSE(telemetry["optional"].Bool());
  EXPECT_EQ(telemetry["description"].String(), ToUtf8(facts->Description));
  EXPECT_EQ(telemetry["note"].String(), ToUtf8(facts->Note));
  ASSERT_EQ(telemetry["marks"].Array().size(), 1u);
  EXPECT_EQ(telemetry["marks"].Array()[0].String(), "edition rule");
  EXPECT_EQ(telemetry["checkedAgainst"].String(), facts->Source);
  const auto& values = telemetry["values"].Array();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0]["path"].String(),
            "HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection\\AllowTelemetry");
  for (const TJson& value : values) {
    SCOPED_TRACE(value["path"].String());
    EXPECT_EQ(value["type"].String(), "REG_DWORD");
    EXPECT_EQ(value["default"].Number(), 1);
    EXPECT_EQ(value["patched"].Number(), 0);
    ASSERT_EQ(value["views"].Array().size(), 2u);
  }
  // The second value's key is shared by both views: both read the 3 written above, which is
  // neither the default nor the patched value; the first value is absent in both.
  for (const TJson& view : values[0]["views"].Array()) {
    EXPECT_FALSE(view["present"].Bool());
    EXPECT_FALSE(view.Has("data"));
    EXPECT_EQ(view["state"].String(), "absent");
  }
  const auto& shared = values[1]["views"].Array();
  EXPECT_EQ(shared[0]["view"].String(), "32-bit");
  EXPECT_EQ(shared[1]["view"].String(), "64-bit");
  for (const TJson& view : shared) {
    EXPECT_TRUE(view["present"].Bool());
    EXPECT_EQ(view["data"].Number(), 3);
    EXPECT_EQ(view["state"].String(), "other");
  }

  const TJson& task = probes[2];
  EXPECT_EQ(task["kind"].String(), "task");
  EXPECT_EQ(task["task"].String(), "\\Microsoft\\Windows\\Autochk\\Proxy");
  EXPECT_EQ(task["default"].String(), "enabled");
  EXPECT_EQ(task["patched"].String(), "disabled");
  EXPECT_TRUE(task["marks"].Array().empty());
  EXPECT_TRUE(task["note"].String().empty());
  // Explaining reads without creating, in this form too.
  EXPECT_FALSE(FMachine.Reg().HasKey(TRegistryRoot::LocalMachine,
                                     L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
                                     TRegView::Reg64));
}

TEST_F(CliExplain, JsonForEveryProbeIsOneValidArray) {
  ASSERT_EQ(Run({"explain", "--all", "--json"}), CliExit::Done) << FHost.Err;
  std::string error;
  const auto json = ParseJson(FHost.Out, &error);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ(json->Array().size(), ProbeExplanationRows().size());
  for (const TJson& probe : json->Array()) {
    SCOPED_TRACE(probe["id"].String());
    EXPECT_FALSE(probe["description"].String().empty());
    // A page when checked, null otherwise; never an empty string.
    EXPECT_TRUE(probe["checkedAgainst"].IsNull() || !probe["checkedAgainst"].String().empty());
  }
}

TEST_F(CliExplain, ListJsonCarriesTheDescriptionAndSideEffectOfEveryProbe) {
  ASSERT_EQ(Run({"list", "--json", "--no-create"}), CliExit::Done) << FHost.Err;
  std::string error;
  const auto json = ParseJson(FHost.Out, &error);
  ASSERT_TRUE(json) << error;
  size_t withSideEffect = 0;
  for (const auto& probe : (*json)["probes"].Array()) {
    SCOPED_TRACE(probe["id"].String());
    EXPECT_FALSE(probe["description"].String().empty());
    EXPECT_EQ(probe["description"].String(),
              ToUtf8(ProbeExplanation(probe["id"].String())->Description));
    if (!probe["sideEffect"].String().empty()) ++withSideEffect;
  }
  EXPECT_GT(withSideEffect, 20u);
}

}  // namespace
