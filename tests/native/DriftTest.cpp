// What was switched back on behind Stillmark's back: runs of the command line on the in-memory
// machine, the machine changed apart from Stillmark, then `drift` and `fix --drifted`.
#include <gtest/gtest.h>

#include <set>

#include "../common/JsonReader.h"
#include "CliTestHost.h"
#include "cli/CliCatalogue.h"
#include "platform/JournalingPlatform.h"
#include "platform/memory/MemoryJournalStore.h"
#include "probes/ProbeDrift.h"
#include "probes/UntRules.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;
const std::wstring kPolicyKey = L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection";
const std::wstring kSystemKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection";
// Redirected: the 32-bit view keeps its own value.
const std::wstring kSearchKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search";
const std::wstring kTaskFolder = L"\\Microsoft\\Windows\\Autochk";

// A machine with two services and a task, its journal and the command line's host.
struct TDriftMachine {
  TMemoryMachine FMachine;
  TMemoryJournalStore FStore;
  TChangeJournal FJournal{FStore, "stillmark-cli", "MACHINE\\admin"};
  TJournalingPlatform FPlatform{FMachine, FJournal};
  TTestCliHost FHost;

  TDriftMachine() {
    FJournal.SetLockWait(std::chrono::milliseconds(20));
    FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto);
    FMachine.Svc().Install(L"WerSvc", SvcStart::Demand);
    FMachine.Tasks().AddTask(kTaskFolder, L"Proxy", true);
  }

  void RunAll(const std::vector<std::vector<std::string>>& runs) {
    for (const auto& args : runs)
      EXPECT_EQ(Run(args), CliExit::Done) << args[0] << ": " << FHost.Err;
  }

  int Run(const std::vector<std::string>& args) {
    std::vector<std::wstring> wide;
    for (const auto& arg : args) wide.push_back(FromUtf8(arg));
    FHost.Out.clear();
    FHost.Err.clear();
    return RunCli(wide, FPlatform, FHost);
  }

  // drift --json: each drifted subject as "id | subject | set -> now".
  std::multiset<std::string> Drifted(int expectedExit) {
    EXPECT_EQ(Run({"drift", "--json"}), expectedExit) << FHost.Err;
    std::string error;
    const auto json = ParseJson(FHost.Out, &error);
    EXPECT_TRUE(json) << error << FHost.Out;
    std::multiset<std::string> items;
    if (!json) return items;
    for (const auto& item : (*json)["drifted"].Array()) {
      items.insert(item["id"].String() + " | " + item["subject"].String() + " | " +
                   item["set"].String() + " -> " + item["now"].String());
    }
    EXPECT_EQ((*json)["count"].Number(), static_cast<double>(items.size()));
    return items;
  }

  void DeleteValue(const std::wstring& path, uint32_t view, const wchar_t* name) {
    TRegKey key;
    ASSERT_EQ(OpenRegKey(FMachine.Registry(), LM, path, RegAccess::SetValue | view, key),
              WinError::Success);
    ASSERT_EQ(FMachine.Registry().DeleteValue(key.Get(), name), WinError::Success);
  }
};

const std::string kPolicySubject =
    "registry/telemetry | HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection\\"
    "AllowTelemetry (64-bit view)";
const std::string kSearch32Subject =
    "registry/microsoft-cortana | HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search\\"
    "CortanaEnabled (32-bit view)";

TEST(Drift, OnlyWhatStillmarkLastSwitchedOffAndSomeoneElseSwitchedBackOnIsDrift) {
  struct TCase {
    const char* Name;
    std::vector<std::vector<std::string>> Runs;  // Stillmark's runs, in order
    std::function<void(TDriftMachine&)> Behind;  // what someone else does afterwards
    std::multiset<std::string> Expected;
  };
  const auto nothing = [](TDriftMachine&) {};
  const auto resetPolicy = [](TDriftMachine& t) {
    t.FMachine.Reg().PutDword(LM, kPolicyKey, TRegView::Reg64, L"AllowTelemetry", 1);
  };
  const std::vector<TCase> cases = {
      {"fixed, then reset by someone else",
       {{"fix", "registry/telemetry"}},
       resetPolicy,
       {kPolicySubject + " | 0 -> 1"}},
      {"fixed, then unfixed by us",
       {{"fix", "registry/telemetry"}, {"unfix", "--all"}},
       nothing,
       {}},
      {"fixed, then unfixed by us and reset to another value by someone else",
       {{"fix", "registry/telemetry"}, {"unfix", "registry/telemetry"}},
       [](TDriftMachine& t) {
         t.FMachine.Reg().PutDword(LM, kPolicyKey, TRegView::Reg64, L"AllowTelemetry", 3);
       },
       {}},
      {"fixed, then undone", {{"fix", "--all"}, {"undo"}}, nothing, {}},
      {"fixed, undone, then the undo undone (which is no fix)",
       {{"fix", "service/DiagTrack"}, {"undo"}, {"undo"}},
       [](TDriftMachine& t) { t.FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto); },
       {}},
      {"never fixed", {}, resetPolicy, {}},
      {"never fixed, only listed", {{"list"}}, nothing, {}},
      {"a value deleted",
       {{"fix", "--all"}},
       [](TDriftMachine& t) {
         t.DeleteValue(kSearchKey, RegAccess::Wow64_32Key, L"CortanaEnabled");
       },
       {kSearch32Subject + " | 0 -> absent"}},
      {"a value deleted, then filled in with its default by the program's listing",
       {{"fix", "registry/telemetry"}},
       [](TDriftMachine& t) {
         t.DeleteValue(kPolicyKey, RegAccess::Wow64_64Key, L"AllowTelemetry");
         TRegistryPatcherList probes;
         LoadRegistryRules(probes, t.FPlatform.Registry(), true);
         ASSERT_TRUE(t.FJournal.Open());
         const TJournalRunScope run(&t.FJournal, "List");
         for (const auto& probe : probes) (void)probe->Status();
       },
       {kPolicySubject + " | 0 -> 1"}},
      {"a task re-enabled",
       {{"fix", "--all"}},
       [](TDriftMachine& t) { t.FMachine.Tasks().AddTask(kTaskFolder, L"Proxy", true); },
       {"task/Microsoft/Windows/Autochk/Proxy | task \\Microsoft\\Windows\\Autochk\\Proxy | "
        "disabled -> enabled"}},
      {"a service put back on automatic",
       {{"fix", "service/DiagTrack"}},
       [](TDriftMachine& t) { t.FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto); },
       {"service/DiagTrack | service DiagTrack | disabled -> automatic"}},
      {"a service uninstalled is not drift",
       {{"fix", "service/DiagTrack"}},
       [](TDriftMachine& t) { t.FMachine.Svc().Uninstall(L"DiagTrack"); },
       {}},
      {"reset, then fixed again",
       {{"fix", "registry/telemetry"}},
       [](TDriftMachine& t) {
         t.FMachine.Reg().PutDword(LM, kPolicyKey, TRegView::Reg64, L"AllowTelemetry", 1);
         t.FMachine.Reg().PutDword(LM, kPolicyKey, TRegView::Reg64, L"AllowTelemetry", 0);
       },
       {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TDriftMachine machine;
    machine.RunAll(test.Runs);
    test.Behind(machine);
    EXPECT_EQ(machine.Drifted(test.Expected.empty() ? CliExit::Done : CliExit::SomeFailed),
              test.Expected);
  }
}

// Mending puts back exactly the drift: not a value of the same probe that Stillmark never managed
// to switch off, not a probe the user switched back on with Stillmark.
TEST(Drift, FixDriftedSwitchesOffExactlyTheDriftAndIsOneRun) {
  TDriftMachine t;
  // A value that refuses the fix: Stillmark never switched it off.
  t.FMachine.Reg().PutDword(LM, kSystemKey, TRegView::Reg64, L"AllowTelemetry", 1);
  t.FMachine.Reg().FailWrite(LM, kSystemKey, TRegView::Reg64);
  EXPECT_EQ(t.Run({"fix", "--all"}), CliExit::SomeFailed);
  t.FMachine.Reg().ClearFaults();
  t.RunAll({{"unfix", "registry/microsoft-cortana"}});
  t.FMachine.Reg().PutDword(LM, kPolicyKey, TRegView::Reg64, L"AllowTelemetry", 1);
  t.FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto);
  t.FMachine.Tasks().AddTask(kTaskFolder, L"Proxy", true);
  ASSERT_EQ(t.Drifted(CliExit::SomeFailed).size(), 3u);
  const auto before = t.FMachine.Reg().Dump();

  EXPECT_EQ(t.Run({"fix", "--drifted", "--dry-run"}), CliExit::Done) << t.FHost.Err;
  EXPECT_EQ(t.FMachine.Reg().Dump(), before);
  EXPECT_EQ(t.Run({"fix", "--drifted", "--json"}), CliExit::Done) << t.FHost.Err;
  const auto report = ParseJson(t.FHost.Out);
  ASSERT_TRUE(report) << t.FHost.Out;
  EXPECT_EQ((*report)["summary"]["changed"].Number(), 3) << t.FHost.Out;
  EXPECT_EQ((*report)["summary"]["valuesWritten"].Number(), 1) << t.FHost.Out;

  EXPECT_EQ(t.FMachine.Reg().GetDword(LM, kPolicyKey, TRegView::Reg64, L"AllowTelemetry"), 0u);
  EXPECT_EQ(t.FMachine.Reg().GetDword(LM, kSystemKey, TRegView::Reg64, L"AllowTelemetry"), 1u)
      << "never switched off by Stillmark: not drift, not mended";
  EXPECT_EQ(t.FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
  EXPECT_EQ(t.FMachine.Tasks().EnabledOf(kTaskFolder, L"Proxy"), false);
  EXPECT_EQ(t.Run({"list", "--json"}), CliExit::Done);
  const auto listing = ParseJson(t.FHost.Out);
  ASSERT_TRUE(listing);
  for (const auto& probe : (*listing)["probes"].Array()) {
    if (probe["id"].String() == "registry/microsoft-cortana") {
      EXPECT_EQ(probe["state"].String(), "unpatched") << "switched back on by the user: kept";
    }
  }
  EXPECT_TRUE(t.Drifted(CliExit::Done).empty());

  // One run, which undo takes back as a whole; what an undo puts back is Stillmark's own last
  // change, not drift.
  EXPECT_EQ(t.Run({"undo"}), CliExit::Done) << t.FHost.Err;
  EXPECT_EQ(t.FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
  EXPECT_TRUE(t.Drifted(CliExit::Done).empty());
}

TEST(Drift, FingerprintIsTheSameForTheSameSubjectsInAnyOrder) {
  TDriftItem a;
  a.Address.Kind = TJournalKind::Service;
  a.Address.Name = L"DiagTrack";
  TDriftItem b;
  b.Address.Kind = TJournalKind::Task;
  b.Address.Path = kTaskFolder;
  b.Address.Name = L"Proxy";
  const std::vector<TDriftItem> ab = {a, b}, ba = {b, a}, onlyA = {a};
  EXPECT_EQ(DriftFingerprint(ab), DriftFingerprint(ba));
  EXPECT_NE(DriftFingerprint(ab), DriftFingerprint(onlyA));
  EXPECT_NE(DriftFingerprint(onlyA), 0u);
  EXPECT_EQ(DriftFingerprint({}), 0u);
}

}  // namespace
