// Runs of stillmark-cli against the in-memory machine: what list reports, what fix and unfix
// change (read back from the registry, the services and the tasks), dry runs, failures,
// usage errors and elevation.
#include <gtest/gtest.h>

#include "../common/JsonReader.h"
#include "CliTestHost.h"
#include "cli/CliCatalogue.h"
#include "cli/CliCommands.h"
#include "platform/OsError.h"
#include "probes/RegistryReadBack.h"

#include <cwctype>
#include <functional>
#include <set>
#include <tuple>

namespace {

const std::wstring kTelemetryKey = L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection";
const std::wstring kCortanaPolicyKey = L"SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search";
// Redirected: the 32-bit view keeps it under WOW6432Node.
const std::wstring kCortanaSearchKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search";
constexpr auto LM = TRegistryRoot::LocalMachine;

TRegistryRoot RootOf(const TRegistryPatch& patch) {
  return patch.Hive() == rhLocalMachine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser;
}

class CliRun : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TTestCliHost FHost;

  void SetUp() override {
    FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto);
    FMachine.Svc().Install(L"WerSvc", SvcStart::Disabled);
    FMachine.Svc().Install(L"Spooler", SvcStart::Auto);
    FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Autochk", L"Proxy", true);
    FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Shell", L"FamilySafetyMonitor", false);
  }

  int Run(const std::vector<std::string>& args) { return RunCliOn(FMachine, FHost, args); }

  TJson RunJson(const std::vector<std::string>& args, int expectedExit = CliExit::Done) {
    EXPECT_EQ(Run(args), expectedExit) << FHost.Err;
    std::string error;
    auto json = ParseJson(FHost.Out, &error);
    EXPECT_TRUE(json) << error << "\n" << FHost.Out;
    return json ? *json : TJson{};
  }

  static std::map<std::string, TJson> ById(const TJson& array) {
    std::map<std::string, TJson> byId;
    for (const auto& entry : array.Array()) byId[entry["id"].String()] = entry;
    return byId;
  }

  // Every value of every registry probe in both views, from the machine itself.
  template <typename Check>
  void ForEachStoredValue(Check&& check) {
    const TCliCatalogue catalogue(FMachine, false);
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      for (const auto& patch : probe.Registry->Patchs()) {
        for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
          check(probe, *patch,
                FMachine.Reg().Get(RootOf(*patch), patch->KeyPath(), view, patch->ValueName()));
        }
      }
    }
  }

  static bool HoldsPatched(const TRegistryPatch& patch, const std::optional<TRegValue>& value) {
    return value && patch.StateOf(*value, RegAccess::Wow64_64Key) == TValueState::Patched;
  }
};

TEST_F(CliRun, ListReportsEveryProbeWithTheStateReadFromTheMachine) {
  const TJson json = RunJson({"list", "--json"});
  const auto& probes = json["probes"].Array();
  ASSERT_EQ(probes.size(), 109u);
  std::map<std::string, int> kinds;
  for (const auto& probe : probes) ++kinds[probe["kind"].String()];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"registry", 61}, {"task", 40}, {"service", 8}}));

  auto byId = ById(json["probes"]);
  // Nothing is set on this machine: every value is at the system's default, which is on.
  for (const auto& probe : probes) {
    if (probe["kind"].String() != "registry") continue;
    EXPECT_EQ(probe["state"].String(), "unpatched") << probe["id"].String();
    for (const auto& value : probe["values"].Array()) {
      ASSERT_EQ(value["views"].Array().size(), 2u);
      for (const auto& view : value["views"].Array()) {
        EXPECT_FALSE(view["present"].Bool()) << probe["id"].String();
        EXPECT_EQ(view["state"].String(), "absent");
      }
    }
  }
  EXPECT_EQ(FMachine.Reg().KeyCount(), 0u) << "a read creates nothing";
  const auto& telemetry = byId["registry/telemetry"];
  EXPECT_EQ(telemetry["group"].String(), "Microsoft Windows Registry");
  EXPECT_EQ(telemetry["values"].Array()[0]["key"].String(),
            "\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection");
  EXPECT_TRUE(byId["registry/reveal-password"]["optional"].Bool());

  const struct {
    const char* Id;
    const char* State;
    bool Installed;
  } items[] = {
      {"task/Microsoft/Windows/Autochk/Proxy", "unpatched", true},
      {"task/Microsoft/Windows/Shell/FamilySafetyMonitor", "patched", true},
      {"task/Microsoft/Windows/Shell/FamilySafetyRefresh", "not-installed", false},
      {"service/DiagTrack", "unpatched", true},
      {"service/WerSvc", "patched", true},
      {"service/DcpSvc", "not-installed", false},
  };
  for (const auto& item : items) {
    const auto& probe = byId[item.Id];
    EXPECT_EQ(probe["state"].String(), item.State) << item.Id;
    EXPECT_EQ(probe["installed"].Bool(), item.Installed) << item.Id;
    if (item.Installed) {
      EXPECT_EQ(probe["enabled"].Bool(), std::string(item.State) == "unpatched") << item.Id;
    } else {
      EXPECT_TRUE(probe["enabled"].IsNull()) << item.Id;
    }
  }
  EXPECT_EQ(byId["service/DiagTrack"]["group"].String(), "Microsoft Services");
}

TEST_F(CliRun, ListWritesNothingAndNeedsNoElevationWithOrWithoutNoCreate) {
  FHost.Elevated = false;
  for (const auto& args :
       {std::vector<std::string>{"list", "--json", "--no-create"},
        std::vector<std::string>{"list", "--json"}, std::vector<std::string>{"list"}}) {
    EXPECT_EQ(Run(args), CliExit::Done) << FHost.Err;
    EXPECT_EQ(FMachine.Reg().KeyCount(), 0u);
    EXPECT_EQ(FMachine.Reg().Writes(), 0u);
  }
  for (const auto& access : FMachine.Reg().Accesses()) {
    EXPECT_EQ(access.Call, "RegOpenKeyExW");
    EXPECT_EQ(access.Access & ~RegAccess::ViewMask,
              RegAccess::StandardRightsRead | RegAccess::QueryValue)
        << "read rights only";
  }
}

TEST_F(CliRun, FixAllPatchesEveryProbeButTheOptionalOnesAndUnfixAllRestoresThemAll) {
  const TJson fixed = RunJson({"fix", "--all", "--json"});
  auto results = ById(fixed["results"]);
  EXPECT_EQ(results["registry/telemetry"]["outcome"].String(), "changed");
  EXPECT_EQ(results["registry/reveal-password"]["outcome"].String(), "left-alone");
  EXPECT_EQ(results["service/DiagTrack"]["outcome"].String(), "changed");
  EXPECT_EQ(results["service/WerSvc"]["outcome"].String(), "already");
  EXPECT_EQ(results["service/DcpSvc"]["outcome"].String(), "not-present");
  EXPECT_EQ(results["task/Microsoft/Windows/Autochk/Proxy"]["outcome"].String(), "changed");
  EXPECT_EQ(fixed["summary"]["changed"].Number(), 51 + 1 + 1);
  EXPECT_EQ(fixed["summary"]["left-alone"].Number(), 10);
  EXPECT_EQ(fixed["summary"]["failed"].Number(), 0);

  size_t values = 0;
  ForEachStoredValue([&](const TCliProbe& probe, const TRegistryPatch& patch, const auto& value) {
    // Optional probes are not even read, so their missing values stay missing.
    if (!probe.Optional) {
      ASSERT_TRUE(value) << probe.Id;
      ++values;
    }
    EXPECT_EQ(HoldsPatched(patch, value), !probe.Optional) << probe.Id;
  });
  EXPECT_EQ(values, (108u - 12) * 2) << "every value of the 51 probes that are not optional";
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"Spooler"), SvcStart::Auto) << "not in the catalogue";
  EXPECT_EQ(FMachine.Tasks().EnabledOf(L"\\Microsoft\\Windows\\Autochk", L"Proxy"), false);

  // What list reads back agrees.
  const TJson listed = RunJson({"list", "--json"});
  for (const auto& probe : listed["probes"].Array()) {
    if (probe["state"].String() == "not-installed") continue;
    EXPECT_EQ(probe["state"].String(), probe["optional"].Bool() ? "unpatched" : "patched")
        << probe["id"].String();
  }

  const TJson again = RunJson({"fix", "--all", "--json"});
  EXPECT_EQ(again["summary"]["changed"].Number(), 0);
  EXPECT_EQ(again["summary"]["already"].Number(), 51 + 2 + 2);

  // Unfix All rolls back the optional probes as well.
  EXPECT_EQ(Run({"fix", "registry/reveal-password"}), CliExit::Done) << FHost.Err;
  const TJson unfixed = RunJson({"unfix", "--all", "--json"});
  EXPECT_EQ(ById(unfixed["results"])["registry/reveal-password"]["outcome"].String(), "changed");
  ForEachStoredValue([&](const TCliProbe& probe, const TRegistryPatch& patch, const auto& value) {
    EXPECT_FALSE(HoldsPatched(patch, value)) << probe.Id;
  });
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"WerSvc"), SvcStart::Auto);
  EXPECT_EQ(FMachine.Tasks().EnabledOf(L"\\Microsoft\\Windows\\Shell", L"FamilySafetyMonitor"),
            true);
}

// A command connects to the scheduler once and opens the service manager once; fix and unfix open
// each value's key once per view (list each probe's key once per view) and read each value once
// per view (but a key both views share once,
// when it is to be written: it is one key), writes only a view that differs and reads each write
// back once.
TEST_F(CliRun, EachCommandConnectsOnceAndReadsEachValueOncePerView) {
  // (patch, view) pairs and the places Windows keeps them, for the probes fix --all changes.
  size_t pairs = 0;
  size_t allPairs = 0;
  // A listing opens each key of a probe once per view, however many of its values live there.
  size_t probeKeyViews = 0;
  std::set<std::wstring> places;
  {
    const TCliCatalogue catalogue(FMachine, false);
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      std::set<std::wstring> keys;
      for (const auto& patch : probe.Registry->Patchs()) {
        std::wstring key = RegRootName(patch->Root()) + L"\\" + patch->RelativeKeyPath();
        for (auto& c : key) c = static_cast<wchar_t>(towupper(c));
        keys.insert(key);
      }
      probeKeyViews += 2 * keys.size();
      for (const auto& patch : probe.Registry->Patchs()) {
        allPairs += 2;
        if (probe.Optional) continue;
        pairs += 2;
        for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
          places.insert(
              TMemoryRegistry::PhysicalPath(RootOf(*patch), patch->RelativeKeyPath(), view) +
              L"\\" + patch->ValueName());
        }
      }
    }
  }
  const auto counted = [&](const std::vector<std::string>& args) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    FMachine.Tasks().ClearCalls();
    FMachine.Svc().ClearCalls();
    FMachine.Reg().ClearAccesses();
    const size_t writes = FMachine.Reg().Writes();
    const size_t queries = FMachine.Reg().Queries();
    EXPECT_EQ(Run(args), CliExit::Done) << FHost.Err;
    EXPECT_EQ(FMachine.Tasks().Calls("Connect"), 1u);
    EXPECT_EQ(FMachine.Svc().Calls("OpenSCManagerW"), 1u);
    EXPECT_EQ(FMachine.Tasks().Calls("GetTasks"), 0u) << "tasks are asked for by name";
    EXPECT_EQ(FMachine.Tasks().OpenSessions(), 0u);
    EXPECT_EQ(FMachine.Svc().OpenManagers(), 0u);
    EXPECT_EQ(FMachine.Reg().OpenHandles(), 0u);
    size_t opens = 0;
    size_t creates = 0;
    for (const auto& access : FMachine.Reg().Accesses()) {
      ++(access.Call == "RegCreateKeyExW" ? creates : opens);
    }
    return std::tuple(opens, creates, FMachine.Reg().Writes() - writes,
                      FMachine.Reg().Queries() - queries);
  };

  // On a machine where nothing is set: each missing key is made once, each place written once.
  const auto [opens, creates, writes, queries] = counted({"fix", "--all"});
  EXPECT_EQ(opens, places.size()) << "every place is written, each once";
  EXPECT_EQ(writes, places.size()) << "a view that already holds the value is not written";
  EXPECT_EQ(queries, (opens - creates) + writes) << "one read per view found, one per write";

  const auto again = counted({"fix", "--all"});
  EXPECT_EQ(again, std::tuple(pairs, size_t{0}, size_t{0}, pairs)) << "nothing differs";

  // Views whose key is there now: the ones a read gets a value (or its absence) from.
  size_t found = 0;
  size_t optionalFound = 0;
  {
    const TCliCatalogue catalogue(FMachine, false);
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      for (const auto& patch : probe.Registry->Patchs()) {
        for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
          if (!FMachine.Reg().HasKey(RootOf(*patch), patch->RelativeKeyPath(), view)) continue;
          ++found;
          if (probe.Optional) ++optionalFound;
        }
      }
    }
  }
  const auto listed = counted({"list", "--json"});
  // And once the key where Windows names its edition and build, absent here.
  EXPECT_EQ(listed, std::tuple(probeKeyViews + 1, size_t{0}, size_t{0}, found));
  EXPECT_LE(probeKeyViews, allPairs);
  for (const auto& access : FMachine.Reg().Accesses()) {
    EXPECT_EQ(access.Access & ~RegAccess::ViewMask,
              RegAccess::StandardRightsRead | RegAccess::QueryValue)
        << "list asks for read rights only";
  }

  // Every patched place is written back, each once; the optional values, never fixed, are read
  // in both views and left absent.
  const auto [unOpens, unCreates, unWrites, unQueries] = counted({"unfix", "--all"});
  EXPECT_EQ(unOpens, places.size() + (allPairs - pairs));
  EXPECT_EQ(unCreates, 0u);
  EXPECT_EQ(unWrites, places.size());
  EXPECT_EQ(unQueries, places.size() + optionalFound + unWrites);
}

TEST_F(CliRun, IncludeOptionalPatchesTheOptionalProbesToo) {
  const TJson fixed = RunJson({"fix", "--all", "--include-optional", "--json"});
  EXPECT_EQ(fixed["summary"]["left-alone"].Number(), 0);
  ForEachStoredValue([&](const TCliProbe& probe, const TRegistryPatch& patch, const auto& value) {
    EXPECT_TRUE(HoldsPatched(patch, value)) << probe.Id;
  });
}

TEST_F(CliRun, DryRunChangesNothingAndTellsWhatWouldChange) {
  // Once on a machine whose keys are all missing, once after they were created.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      // Every value present, at its default.
      const TCliCatalogue catalogue(FMachine, false);
      for (const auto& probe : catalogue.Probes()) {
        if (probe.Kind != TProbeKind::Registry) continue;
        for (const auto& patch : probe.Registry->Patchs()) {
          for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
            FMachine.Reg().Put(RootOf(*patch), patch->RelativeKeyPath(), view, patch->ValueName(),
                               patch->ValueFor(pmUnpatch));
          }
        }
      }
    }
    const size_t keys = FMachine.Reg().KeyCount();
    const size_t writes = FMachine.Reg().Writes();
    FHost.Elevated = false;  // a dry run asks for no rights
    const TJson fixed = RunJson({"fix", "--all", "--dry-run", "--json"});
    FHost.Elevated = true;
    EXPECT_EQ(fixed["dryRun"].Bool(), true);
    EXPECT_EQ(fixed["summary"]["would-change"].Number(), 51 + 1 + 1) << round;
    EXPECT_EQ(fixed["summary"]["changed"].Number(), 0);
    EXPECT_EQ(FMachine.Reg().KeyCount(), keys);
    EXPECT_EQ(FMachine.Reg().Writes(), writes);
    const auto telemetry = ById(fixed["results"])["registry/telemetry"];
    ASSERT_EQ(telemetry["writes"].Array().size(), 2u) << "a shared key is written once per value";
    EXPECT_EQ(telemetry["writes"].Array()[0]["after"].Number(), 0);
    EXPECT_EQ(fixed["summary"]["valuesWritten"].Number(), 0);
    EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
    EXPECT_EQ(FMachine.Tasks().EnabledOf(L"\\Microsoft\\Windows\\Autochk", L"Proxy"), true);

    const TJson unfixed = RunJson({"unfix", "--all", "--dry-run", "--json"});
    EXPECT_EQ(ById(unfixed["results"])["service/WerSvc"]["outcome"].String(), "would-change");
    EXPECT_EQ(ById(unfixed["results"])["registry/telemetry"]["outcome"].String(), "already");
    EXPECT_EQ(FMachine.Svc().StartTypeOf(L"WerSvc"), SvcStart::Disabled);
  }
}

TEST_F(CliRun, AFailingProbeIsNamedWithItsReasonAndTheOthersAreStillChanged) {
  FMachine.Reg().PutString(TRegistryRoot::LocalMachine, kTelemetryKey, TRegView::Reg64,
                           L"AllowTelemetry", L"1");
  FMachine.Svc().FailChange(L"DiagTrack");

  const TJson fixed = RunJson({"fix", "--all", "--json"}, CliExit::SomeFailed);
  auto results = ById(fixed["results"]);
  EXPECT_EQ(results["registry/telemetry"]["outcome"].String(), "failed");
  EXPECT_NE(results["registry/telemetry"]["error"].String().find("REG_SZ"), std::string::npos);
  EXPECT_EQ(results["service/DiagTrack"]["outcome"].String(), "failed");
  EXPECT_NE(results["service/DiagTrack"]["error"].String().find("ChangeServiceConfigW"),
            std::string::npos);
  EXPECT_EQ(fixed["summary"]["failed"].Number(), 2);
  EXPECT_EQ(fixed["summary"]["changed"].Number(), 50 + 1);
  EXPECT_EQ(results["registry/microsoft-cortana"]["outcome"].String(), "changed");
  EXPECT_NE(FHost.Err.find("registry/telemetry (Telemetry) failed"), std::string::npos);
  EXPECT_NE(FHost.Err.find("service/DiagTrack"), std::string::npos);
  EXPECT_NE(FHost.Err.find("Access is denied."), std::string::npos);

  // The text report says the same in words.
  EXPECT_EQ(Run({"fix", "registry/telemetry", "registry/bing-search"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Out.find("FAILED"), std::string::npos);
  EXPECT_NE(FHost.Out.find("fix: 0 changed, 1 already so, 0 not present, 0 optional left alone, "
                           "1 failed"),
            std::string::npos)
      << FHost.Out;
}

TEST_F(CliRun, UnfixRollsBackAProbeOfWhichOnlySomeValuesArePatched) {
  // Telemetry: the first value patched, the second left on; the probe reads as unpatched.
  FMachine.Reg().PutDword(TRegistryRoot::LocalMachine, kTelemetryKey, TRegView::Reg64,
                          L"AllowTelemetry", 0);
  const TJson unfixed = RunJson({"unfix", "registry/telemetry", "--json"});
  EXPECT_EQ(unfixed["results"].Array()[0]["outcome"].String(), "changed");
  EXPECT_EQ(FMachine.Reg().GetDword(TRegistryRoot::LocalMachine, kTelemetryKey, TRegView::Reg64,
                                    L"AllowTelemetry"),
            1u);
}

TEST_F(CliRun, UsageErrorsAndMissingElevationChangeNothing) {
  const struct {
    std::vector<std::string> Args;
    bool Elevated;
    int Exit;
    const char* Named;
  } cases[] = {
      {{"fix", "registry/telemetry", "registry/no-such-probe", "task/Nope"},
       true,
       CliExit::BadUsage,
       "'registry/no-such-probe'"},
      {{"fix", "registry/telemetry", "registry/no-such-probe", "task/Nope"},
       true,
       CliExit::BadUsage,
       "'task/Nope'"},
      {{"unfix", "--all", "--bogus"}, true, CliExit::BadUsage, "'--bogus'"},
      {{"export", "--format", "reg", "service/DiagTrack"},
       true,
       CliExit::BadUsage,
       "'service/DiagTrack' is not a registry probe"},
      {{"fix", "registry/no-such-probe"}, false, CliExit::BadUsage, "'registry/no-such-probe'"},
      {{"fix", "--all"}, false, CliExit::NotElevated, "administrator"},
      {{"list", "--bogus"}, false, CliExit::BadUsage, "'--bogus'"},
      {{"unfix", "service/DiagTrack"}, false, CliExit::NotElevated, "administrator"},
      {{"restore-point"}, false, CliExit::NotElevated, "administrator"},
  };
  for (const auto& c : cases) {
    FHost.Elevated = c.Elevated;
    EXPECT_EQ(Run(c.Args), c.Exit) << c.Named;
    EXPECT_NE(FHost.Err.find(c.Named), std::string::npos) << FHost.Err;
    EXPECT_EQ(FMachine.Reg().Writes(), 0u);
    EXPECT_EQ(FMachine.Reg().KeyCount(), 0u);
    EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
  }
  EXPECT_EQ(FMachine.Restore().Requests(), 0u);
}

TEST_F(CliRun, HelpListsTheCommandsExitCodesAndEveryIdentifier) {
  EXPECT_EQ(Run({"--help"}), CliExit::Done);
  for (const char* text :
       {"list", "fix", "unfix", "restore-point", "export", "3 not elevated", "registry/telemetry",
        "task/Microsoft/Windows/Maintenance/WinSAT", "service/dmwappushservice"}) {
    EXPECT_NE(FHost.Out.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(Run({}), CliExit::BadUsage);
  EXPECT_NE(FHost.Err.find("--help"), std::string::npos);
}

TEST_F(CliRun, ExportWritesTheChosenProbesToTheFileOrStandardOutput) {
  FHost.Elevated = false;  // writing a file changes nothing on the machine
  ASSERT_EQ(Run({"export", "--format", "reg", "--all", "--output", "fleet.reg"}), CliExit::Done)
      << FHost.Err;
  const auto& all = FHost.Files[L"fleet.reg"];
  const std::wstring text = [&] {
    std::wstring out;
    for (size_t i = 2; i + 1 < all.size(); i += 2)
      out += static_cast<wchar_t>(all[i] | all[i + 1] << 8);
    return out;
  }();
  EXPECT_EQ(all[0], 0xFF);
  EXPECT_NE(text.find(L"(registry/telemetry)"), std::wstring::npos);
  EXPECT_EQ(text.find(L"(registry/reveal-password)"), std::wstring::npos) << "optional";
  EXPECT_EQ(FMachine.Reg().KeyCount(), 0u);

  ASSERT_EQ(Run({"export", "--format", "reg", "registry/reveal-password"}), CliExit::Done);
  EXPECT_GT(FHost.Document.size(), 2u);

  FHost.SaveError = "the file x: CreateFileW failed with error 5 (Access is denied.)";
  EXPECT_EQ(Run({"export", "--format", "reg", "--all", "--output", "x"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("Access is denied."), std::string::npos);
}

TEST_F(CliRun, RestorePointIsMadeWithItsDescriptionAndAFailureIsToldWithItsReason) {
  FMachine.LocalClock().Set({2026, 12, 16, 8, 30, 15, 0});
  const TJson made = RunJson({"restore-point", "--json"});
  EXPECT_TRUE(made["created"].Bool());
  EXPECT_EQ(made["description"].String(), "Stillmark 12/16/2026 8:30:15 AM");
  ASSERT_EQ(FMachine.Restore().Points().size(), 1u);
  EXPECT_EQ(FMachine.Restore().Points()[0].Description, L"Stillmark 12/16/2026 8:30:15 AM");

  FMachine.Restore().Fail("CreateRestorePoint", 0x80004001, "Not implemented");
  EXPECT_EQ(Run({"restore-point", "--description", "before the fleet's fix"}), CliExit::SomeFailed);
  EXPECT_EQ(FMachine.Restore().Requests(), 2u);
  EXPECT_NE(FHost.Err.find("CreateRestorePoint failed with 0x80004001 (Not implemented)"),
            std::string::npos)
      << FHost.Err;
  const TJson failed = RunJson({"restore-point", "--json"}, CliExit::SomeFailed);
  EXPECT_FALSE(failed["created"].Bool());
  EXPECT_NE(failed["error"].String().find("0x80004001"), std::string::npos);
}

// The states real machines are found in, each with what the command reports, its exit code and
// the registry afterwards.
TEST(CliRunStates, EachValueInEachViewIsDecidedOnItsOwnAndReportedTruthfully) {
  const std::wstring kPolicies2 =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection";
  using TRegistryStep = std::function<void(TMemoryRegistry & reg)>;
  const struct TCase {
    const char* Name;
    TRegistryStep Plant;
    std::vector<std::string> Args;
    int Exit;
    const char* Id;
    const char* Outcome;
    std::vector<std::string> InError;  // the report's error names these
    size_t Writes;                     // values written, as the report lists them
    TRegistryStep After;               // the registry afterwards
  } cases[] = {
      {"a key that can be read but not written",
       [&](TMemoryRegistry& reg) {
         reg.PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 1);
         reg.FailOpen(LM, kTelemetryKey, TRegView::Reg64, WinError::AccessDenied,
                      RegAccess::SetValue);
       },
       {"fix", "registry/telemetry", "--json"},
       CliExit::SomeFailed,
       "registry/telemetry",
       "failed",
       {"DataCollection\\AllowTelemetry (32-bit view): RegOpenKeyExW failed with error 5",
        "Access is denied."},
       1,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 1u);
         EXPECT_EQ(reg.GetDword(LM, kPolicies2, TRegView::Reg64, L"AllowTelemetry"), 0u)
             << "the probe's other value is still written";
       }},
      {"a key that refuses reading",
       [&](TMemoryRegistry& reg) {
         reg.PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 1);
         reg.FailOpen(LM, kTelemetryKey, TRegView::Reg64, WinError::AccessDenied);
       },
       {"fix", "registry/telemetry", "--json"},
       CliExit::SomeFailed,
       "registry/telemetry",
       "failed",
       {"RegOpenKeyExW failed with error 5 (Access is denied.)"},
       1,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 1u);
       }},
      {"a value that is neither the default nor the patched one",
       [&](TMemoryRegistry& reg) {
         reg.PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 3);
         reg.PutDword(LM, kPolicies2, TRegView::Reg64, L"AllowTelemetry", 0);
       },
       {"fix", "registry/telemetry", "--json"},
       CliExit::Done,
       "registry/telemetry",
       "changed",
       {},
       1,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 0u);
       }},
      {"the 64-bit view patched, the 32-bit view not",
       [&](TMemoryRegistry& reg) {
         reg.PutDword(LM, kCortanaSearchKey, TRegView::Reg64, L"CortanaEnabled", 0);
         reg.PutDword(LM, kCortanaSearchKey, TRegView::Reg32, L"CortanaEnabled", 1);
       },
       {"fix", "registry/microsoft-cortana", "--json"},
       CliExit::Done,
       "registry/microsoft-cortana",
       "changed",
       {},
       // The 32-bit view of CortanaEnabled; the three absent values, once in a key both views
       // share, in both views of the two redirected ones.
       1 + 1 + 2 + 2,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.GetDword(LM, kCortanaSearchKey, TRegView::Reg32, L"CortanaEnabled"), 0u);
         EXPECT_EQ(reg.GetDword(LM, kCortanaSearchKey, TRegView::Reg64, L"CortanaEnabled"), 0u);
       }},
      {"absent values rolled back",
       [](TMemoryRegistry&) {},
       {"unfix", "--all", "--json"},
       CliExit::Done,
       "registry/telemetry",
       "already",
       {},
       0,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.KeyCount(), 0u);
         EXPECT_EQ(reg.Writes(), 0u);
       }},
      {"absent values switched off are created and counted",
       [](TMemoryRegistry&) {},
       {"fix", "registry/telemetry", "--json"},
       CliExit::Done,
       "registry/telemetry",
       "changed",
       {},
       2,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.GetDword(LM, kPolicies2, TRegView::Reg32, L"AllowTelemetry"), 0u);
       }},
      {"a value of the wrong type among the probe's values",
       [&](TMemoryRegistry& reg) {
         reg.PutString(LM, kCortanaPolicyKey, TRegView::Reg64, L"AllowCortana", L"1");
       },
       {"fix", "registry/microsoft-cortana", "--json"},
       CliExit::SomeFailed,
       "registry/microsoft-cortana",
       "failed",
       {"Windows Search\\AllowCortana (32-bit view)", "the value is REG_SZ with 4 bytes",
        "REG_DWORD with 4 bytes was expected"},
       6,
       [&](TMemoryRegistry& reg) {
         EXPECT_EQ(reg.GetString(LM, kCortanaPolicyKey, TRegView::Reg64, L"AllowCortana"), L"1");
         EXPECT_EQ(reg.GetDword(LM, kCortanaSearchKey, TRegView::Reg32, L"CortanaEnabled"), 0u);
         EXPECT_EQ(reg.GetDword(LM, kCortanaSearchKey, TRegView::Reg64, L"CortanaEnabled"), 0u);
         EXPECT_EQ(
             reg.GetDword(LM, L"SOFTWARE\\Microsoft\\PolicyManager\\current\\device\\Experience",
                          TRegView::Reg64, L"AllowCortana"),
             0u);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryMachine machine;
    TTestCliHost host;
    c.Plant(machine.Reg());
    EXPECT_EQ(RunCliOn(machine, host, c.Args), c.Exit) << host.Err;
    std::string parseError;
    const std::optional<TJson> parsed = ParseJson(host.Out, &parseError);
    ASSERT_TRUE(parsed) << parseError;
    const TJson& report = *parsed;
    TJson result;
    for (const auto& entry : report["results"].Array()) {
      if (entry["id"].String() == c.Id) result = entry;
    }
    EXPECT_EQ(result["outcome"].String(), c.Outcome);
    for (const auto& text : c.InError) {
      EXPECT_NE(result["error"].String().find(text), std::string::npos) << result["error"].String();
      EXPECT_NE(host.Err.find(text), std::string::npos) << host.Err;
    }
    size_t writes = 0;
    for (const auto& entry : report["results"].Array()) {
      if (entry.Has("writes")) writes += entry["writes"].Array().size();
    }
    EXPECT_EQ(writes, c.Writes);
    EXPECT_EQ(report["summary"]["valuesWritten"].Number(), static_cast<double>(c.Writes));
    c.After(machine.Reg());
    // What list then reads agrees with what was written.
    if (c.Exit == CliExit::Done && std::string(c.Outcome) == "changed") {
      ASSERT_EQ(RunCliOn(machine, host, {"list", "--json"}), CliExit::Done) << host.Err;
      const std::optional<TJson> listed = ParseJson(host.Out, &parseError);
      ASSERT_TRUE(listed) << parseError;
      for (const auto& probe : (*listed)["probes"].Array()) {
        if (probe["id"].String() == c.Id) {
          EXPECT_EQ(probe["state"].String(), "patched");
        }
      }
    }
  }
}

TEST_F(CliRun, ListShowsAValueThatIsNeitherDefaultNorPatchedAsOtherWithItsData) {
  FMachine.Reg().PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 3);
  const TJson listed = RunJson({"list", "--json"});
  const TJson telemetry = ById(listed["probes"])["registry/telemetry"];
  EXPECT_EQ(telemetry["state"].String(), "other");
  const TJson view = telemetry["values"].Array()[0]["views"].Array()[1];
  EXPECT_EQ(view["state"].String(), "other");
  EXPECT_EQ(view["data"].Number(), 3);

  // A dry run of fix sees it as something to change, so the fleet's detection does too.
  const TJson dry = RunJson({"fix", "--all", "--dry-run", "--json"});
  EXPECT_EQ(ById(dry["results"])["registry/telemetry"]["outcome"].String(), "would-change");

  ASSERT_EQ(Run({"list"}), CliExit::Done);
  EXPECT_NE(FHost.Out.find("DataCollection\\AllowTelemetry: 32-bit 3 (other), 64-bit 3 (other)"),
            std::string::npos)
      << FHost.Out;
}

TEST_F(CliRun, TextReportsEscapeControlCharactersAndCodesWithoutWordsAreNotRepeated) {
  const std::wstring radio =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\"
      L"{A8804298-2D5F-42E3-9531-9C8C39EB29CE}";
  FMachine.Reg().PutString(TRegistryRoot::CurrentUser, radio, TRegView::Reg64, L"value",
                           L"A\nB\x1B[2J");
  FMachine.Reg().PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 1);
  FMachine.Reg().FailOpen(LM, kTelemetryKey, TRegView::Reg64, 3);
  EXPECT_EQ(Run({"list"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Out.find("A\\nB\\x1B[2J"), std::string::npos) << FHost.Out;
  EXPECT_EQ(FHost.Out.find('\x1B'), std::string::npos);
  EXPECT_NE(FHost.Err.find("failed with error 3\n"), std::string::npos) << FHost.Err;
  EXPECT_EQ(FHost.Err.find("(error 3)"), std::string::npos) << FHost.Err;
  EXPECT_EQ(EscapeControls("tab\there \xC2\x85 caf\xC3\xA9"), "tab\\there \\u0085 caf\xC3\xA9");
}

TEST_F(CliRun, AReportThatCannotBeWrittenExitsWithOneAndSaysSoOnStandardError) {
  FHost.OutError = "standard output: WriteFile failed with error 112 (There is not enough space)";
  for (const auto& args :
       {std::vector<std::string>{"list"}, std::vector<std::string>{"fix", "--all", "--json"},
        std::vector<std::string>{"unfix", "--all", "--dry-run"}, std::vector<std::string>{"--help"},
        std::vector<std::string>{"restore-point", "--json"},
        std::vector<std::string>{"export", "--format", "reg", "--all"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(Run(args), CliExit::SomeFailed);
    EXPECT_NE(FHost.Err.find("could not be written to standard output: standard output: "
                             "WriteFile failed with error 112"),
              std::string::npos)
        << FHost.Err;
  }
  EXPECT_EQ(FMachine.Reg().GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 0u)
      << "the change itself was made";
}

TEST_F(CliRun, ARestorePointWindowsSkippedIsNotASuccessAndALongDescriptionIsCut) {
  ASSERT_EQ(Run({"restore-point"}), CliExit::Done);
  FMachine.Restore().SkipNewPoints(true);
  EXPECT_EQ(Run({"restore-point"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("skipped by Windows: a restore point was made in the last 24 hours"),
            std::string::npos)
      << FHost.Err;
  const TJson skipped = RunJson({"restore-point", "--json"}, CliExit::SomeFailed);
  EXPECT_FALSE(skipped["created"].Bool());
  EXPECT_TRUE(skipped["skipped"].Bool());
  EXPECT_EQ(FMachine.Restore().Points().size(), 1u);

  // When the points cannot be listed, the provider's answer stands.
  FMachine.Restore().SkipNewPoints(false);
  FMachine.Restore().FailListing(true);
  EXPECT_EQ(Run({"restore-point"}), CliExit::Done) << FHost.Err;
  FMachine.Restore().FailListing(false);

  const TJson cut = RunJson({"restore-point", "--json", "--description", std::string(300, 'x')});
  EXPECT_TRUE(cut["descriptionCut"].Bool());
  EXPECT_EQ(FMachine.Restore().Points().back().Description, std::wstring(255, L'x'));
  EXPECT_NE(FHost.Err.find("cut to the 255 characters"), std::string::npos) << FHost.Err;
  EXPECT_EQ(FitRestorePointDescription(std::wstring(254, L'x') + L"\xD83D\xDE00"),
            sizeof(wchar_t) == 2 ? std::wstring(254, L'x') : std::wstring(254, L'x') + L"\xD83D");
}

// One judgement of a stored value serves the program's status (anything but the default reads as
// switched off) and the command line's decisions (only the exact patched value is switched off).
TEST(RegistryValueRules, OneJudgementServesTheProgramAndTheCommandLine) {
  TMemoryRegistry registry;
  TRegistryPatchString text(registry, rhCurrentUser);
  text.SetDefaultValue(L"Allow");
  text.SetPatchedValue(L"Deny");
  TRegistryPatchInteger number(registry, rhLocalMachine);
  number.SetDefaultValue(1);
  number.SetPatchedValue(0);
  const auto reading = [](std::optional<TRegValue> value) {
    TPatchReading read;
    read.View = RegAccess::Wow64_64Key;
    read.Key = TPatchReading::Present;
    read.Value = std::move(value);
    return read;
  };
  const struct {
    const char* Name;
    const TRegistryPatch& Patch;
    std::optional<TRegValue> Stored;
    const char* Word;      // what list shows
    TPatchStatus Program;  // what the program's tree shows
    bool FixWrites, UnfixWrites;
  } cases[] = {
      {"absent", number, std::nullopt, "absent", psUnknown, true, false},
      {"default", number, TRegValue{RegType::Dword, EncodeRegDword(1)}, "unpatched", psUnpatched,
       true, false},
      {"patched", number, TRegValue{RegType::Dword, EncodeRegDword(0)}, "patched", psPatched, false,
       true},
      {"full telemetry", number, TRegValue{RegType::Dword, EncodeRegDword(3)}, "other", psPatched,
       true, true},
      {"default in other letter case", text, TRegValue{RegType::Sz, EncodeRegString(L"aLLOW")},
       "unpatched", psUnpatched, true, false},
      {"patched in other letter case", text, TRegValue{RegType::ExpandSz, EncodeRegString(L"deny")},
       "patched", psPatched, false, true},
      {"another string", text, TRegValue{RegType::Sz, EncodeRegString(L"Prompt")}, "other",
       psPatched, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPatchReading read = reading(c.Stored);
    EXPECT_EQ(ViewStatus(c.Patch, read), c.Program);
    TValueView view{read, std::nullopt, {}};
    if (c.Stored) view.State = c.Patch.StateOf(*c.Stored, read.View);
    EXPECT_STREQ(ViewWord(view), c.Word);
    EXPECT_EQ(NeedsValueWrite(pmPatch, view), c.FixWrites);
    EXPECT_EQ(NeedsValueWrite(pmUnpatch, view), c.UnfixWrites);
  }
  // The program's status: the last view that holds the value decides; a refused key counts as
  // missing.
  TPatchReading refused = reading(TRegValue{RegType::Dword, EncodeRegDword(1)});
  refused.Key = TPatchReading::Refused;
  const TPatchReading views[] = {reading(TRegValue{RegType::Dword, EncodeRegDword(0)}), refused};
  EXPECT_EQ(PatchStatusOf(number, views), psPatched);
  // A value of the wrong type is named with its type and size.
  const TRegValue wrong{RegType::Binary, {1, 2, 3}};
  try {
    (void)number.StateOf(wrong, RegAccess::Wow64_32Key);
    ADD_FAILURE() << "no error";
  } catch (const EOSError& error) {
    EXPECT_NE(std::string(error.what()).find("(32-bit view)"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("REG_BINARY with 3 bytes"), std::string::npos)
        << error.what();
  }
}

}  // namespace
