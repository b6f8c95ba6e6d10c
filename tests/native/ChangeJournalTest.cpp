// The change journal and undo on the in-memory machine: fix or unfix then undo gives back exactly
// the machine before (keys and values in both views, services, tasks), whatever the machine held;
// runs cut short, values changed since, and journals damaged, planted or unsafe.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../common/JsonReader.h"
#include "CliTestHost.h"
#include "cli/CliCatalogue.h"
#include "platform/JournalingPlatform.h"
#include "platform/memory/MemoryJournalStore.h"
#include "probes/ChangeUndo.h"
#include "probes/UntRules.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;
const std::wstring kTelemetryKey = L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection";

// Everything fix, unfix and undo can touch, as the machine holds it.
struct TMachineState {
  std::map<std::wstring, std::map<std::wstring, TRegValue>> Registry;
  std::map<std::wstring, std::optional<uint32_t>> Services;
  std::map<std::wstring, std::optional<bool>> Tasks;
  bool operator==(const TMachineState&) const = default;
};

std::string Words(const TRegValue& value) {
  std::string text = std::to_string(value.Type) + ":";
  for (const uint8_t byte : value.Data) text += std::to_string(byte) + ",";
  return text;
}
std::string Words(const std::map<std::wstring, TRegValue>& values) {
  std::string text = "key{";
  for (const auto& [name, value] : values) text += ToUtf8(name) + "=" + Words(value) + " ";
  return text + "}";
}
std::string Words(const std::optional<uint32_t>& value) {
  return value ? std::to_string(*value) : "none";
}
std::string Words(const std::optional<bool>& value) {
  return value ? (*value ? "enabled" : "disabled") : "none";
}

// What differs between two states, one line a subject; empty when they are the same.
std::string Diff(const TMachineState& now, const TMachineState& was) {
  std::string text;
  const auto compare = [&](const auto& a, const auto& b) {
    for (const auto& [subject, state] : a) {
      const auto found = b.find(subject);
      if (found == b.end()) {
        text += ToUtf8(subject) + ": now " + Words(state) + ", was absent\n";
      } else if (found->second != state) {
        text += ToUtf8(subject) + ": now " + Words(state) + ", was " + Words(found->second) + "\n";
      }
    }
    for (const auto& [subject, state] : b) {
      if (a.count(subject) == 0)
        text += ToUtf8(subject) + ": now absent, was " + Words(state) + "\n";
    }
  };
  compare(now.Registry, was.Registry);
  compare(now.Services, was.Services);
  compare(now.Tasks, was.Tasks);
  return text;
}

// A power loss: not an exception the command line catches, so the run stops where it is.
struct TPowerLoss {};

// A registry that stops dead after a number of writes (values set or deleted), or of reads.
class TCutShortRegistry : public IRegistry {
 public:
  TCutShortRegistry(IRegistry& inner, size_t writes, size_t reads)
      : FInner(inner), FLeft(writes), FReadsLeft(reads) {}
  uint32_t OpenKey(TRegistryRoot r, std::wstring_view p, uint32_t a, Handle& k) override {
    return FInner.OpenKey(r, p, a, k);
  }
  uint32_t CreateKey(TRegistryRoot r, std::wstring_view p, uint32_t a, Handle& k) override {
    return FInner.CreateKey(r, p, a, k);
  }
  uint32_t QueryValue(Handle k, std::wstring_view n, TRegValue& v) override {
    if (FReadsLeft == 0) throw TPowerLoss{};
    --FReadsLeft;
    return FInner.QueryValue(k, n, v);
  }
  uint32_t SetValue(Handle k, std::wstring_view n, uint32_t t,
                    std::span<const uint8_t> d) override {
    Write();
    return FInner.SetValue(k, n, t, d);
  }
  void CloseKey(Handle k) override { FInner.CloseKey(k); }
  uint32_t DeleteValue(Handle k, std::wstring_view n) override {
    Write();
    return FInner.DeleteValue(k, n);
  }
  uint32_t DeleteEmptyKey(TRegistryRoot r, std::wstring_view p, uint32_t v) override {
    return FInner.DeleteEmptyKey(r, p, v);
  }

 private:
  void Write() {
    if (FLeft == 0) throw TPowerLoss{};
    --FLeft;
  }
  IRegistry& FInner;
  size_t FLeft;
  size_t FReadsLeft;
};

class TCutShortMachine : public IPlatform {
 public:
  TCutShortMachine(TMemoryMachine& machine, size_t writes, size_t reads = SIZE_MAX)
      : FMachine(machine), FRegistry(machine.Registry(), writes, reads) {}
  IRegistry& Registry() override { return FRegistry; }
  IServiceControl& Services() override { return FMachine.Services(); }
  ITaskScheduler& TaskScheduler() override { return FMachine.TaskScheduler(); }
  ISystemRestore& SystemRestore() override { return FMachine.SystemRestore(); }
  IRegionalClock& Clock() override { return FMachine.Clock(); }
  bool IsWindows10OrGreater() override { return true; }

 private:
  TMemoryMachine& FMachine;
  TCutShortRegistry FRegistry;
};

// The value a case puts into one view of one catalogue value.
using TValueSetup = std::function<std::optional<TRegValue>(const TRegistryPatch&, TRegView)>;

class ChangeJournal : public ::testing::Test {
 protected:
  std::unique_ptr<TMemoryMachine> FOwnedMachine;
  std::unique_ptr<TMemoryJournalStore> FOwnedStore;
  std::unique_ptr<TChangeJournal> FJournal;
  std::unique_ptr<TJournalingPlatform> FPlatform;
  TTestCliHost FHost;

  TMemoryMachine& M() { return *FOwnedMachine; }
  TMemoryJournalStore& Store() { return *FOwnedStore; }

  void SetUp() override { Fresh(); }

  // A new machine with every catalogue service (automatic) and task (enabled), and no journal.
  void Fresh() {
    FPlatform.reset();
    FJournal.reset();
    FOwnedMachine = std::make_unique<TMemoryMachine>();
    FOwnedStore = std::make_unique<TMemoryJournalStore>();
    const TCliCatalogue catalogue(M(), false);
    for (const auto& probe : catalogue.Probes()) {
      // The keys every Windows has ("SOFTWARE\Microsoft", "SOFTWARE\Policies") in both views.
      if (probe.Kind == TProbeKind::Registry) {
        for (const auto& patch : probe.Registry->Patchs()) {
          const std::wstring path = patch->RelativeKeyPath();
          const std::wstring top = path.substr(0, path.find(L'\\', path.find(L'\\') + 1));
          for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
            M().Reg().AddKey(patch->Root(), top, view);
          }
        }
      }
      if (probe.Kind == TProbeKind::Service) M().Svc().Install(probe.ServiceName, SvcStart::Auto);
      if (probe.Kind == TProbeKind::Task)
        M().Tasks().AddTask(probe.Folder->Path(), probe.TaskName, true);
    }
    Reopen();
  }

  // A new process: a fresh journal object on the same files.
  void Reopen() {
    FPlatform.reset();
    FJournal = std::make_unique<TChangeJournal>(Store(), "stillmark-cli", "MACHINE\\admin");
    FJournal->SetClock([] { return int64_t{1800000000}; });
    FJournal->SetLockWait(std::chrono::milliseconds(20));
    FPlatform = std::make_unique<TJournalingPlatform>(M(), *FJournal);
  }

  int Run(const std::vector<std::string>& args, IPlatform* platform = nullptr) {
    std::vector<std::wstring> wide;
    for (const auto& arg : args) wide.push_back(FromUtf8(arg));
    FHost.Out.clear();
    FHost.Err.clear();
    return RunCli(wide, platform ? *platform : *FPlatform, FHost);
  }

  TMachineState State() {
    TMachineState state;
    state.Registry = M().Reg().Dump();
    const TCliCatalogue catalogue(M(), false);
    for (const auto& probe : catalogue.Probes()) {
      // The keys every Windows has ("SOFTWARE\Microsoft", "SOFTWARE\Policies") in both views.
      if (probe.Kind == TProbeKind::Registry) {
        for (const auto& patch : probe.Registry->Patchs()) {
          const std::wstring path = patch->RelativeKeyPath();
          const std::wstring top = path.substr(0, path.find(L'\\', path.find(L'\\') + 1));
          for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
            M().Reg().AddKey(patch->Root(), top, view);
          }
        }
      }
      if (probe.Kind == TProbeKind::Service) {
        state.Services[probe.ServiceName] = M().Svc().StartTypeOf(probe.ServiceName);
      } else if (probe.Kind == TProbeKind::Task) {
        state.Tasks[FromUtf8(probe.Id)] =
            M().Tasks().EnabledOf(probe.Folder->Path(), probe.TaskName);
      }
    }
    return state;
  }

  void SetEveryValue(const TValueSetup& setup) {
    const TCliCatalogue catalogue(M(), false);
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      for (const auto& patch : probe.Registry->Patchs()) {
        for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
          if (auto value = setup(*patch, view)) {
            M().Reg().Put(patch->Root(), patch->RelativeKeyPath(), view, patch->ValueName(),
                          *value);
          }
        }
      }
    }
  }

  void SetServicesAndTasks(uint32_t startType, bool enabled) {
    const TCliCatalogue catalogue(M(), false);
    for (const auto& probe : catalogue.Probes()) {
      // The keys every Windows has ("SOFTWARE\Microsoft", "SOFTWARE\Policies") in both views.
      if (probe.Kind == TProbeKind::Registry) {
        for (const auto& patch : probe.Registry->Patchs()) {
          const std::wstring path = patch->RelativeKeyPath();
          const std::wstring top = path.substr(0, path.find(L'\\', path.find(L'\\') + 1));
          for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
            M().Reg().AddKey(patch->Root(), top, view);
          }
        }
      }
      if (probe.Kind == TProbeKind::Service) M().Svc().Install(probe.ServiceName, startType);
      if (probe.Kind == TProbeKind::Task) {
        M().Tasks().AddTask(probe.Folder->Path(), probe.TaskName, enabled);
      }
    }
  }

  TJson Json(const std::string& text) {
    std::string error;
    auto json = ParseJson(text, &error);
    EXPECT_TRUE(json) << error << "\n" << text;
    return json ? *json : TJson{};
  }
};

std::optional<TRegValue> OtherValue(const TRegistryPatch& patch) {
  return patch.ValueFor(pmPatch).Type == RegType::Dword
             ? TRegValue{RegType::Dword, EncodeRegDword(12345)}
             : TRegValue{RegType::Sz, EncodeRegString(L"set by the administrator")};
}

struct TValueCase {
  const char* Name;
  TValueSetup Setup;
};

const std::vector<TValueCase>& ValueCases() {
  static const std::vector<TValueCase> cases = {
      {"absent, keys missing", [](const TRegistryPatch&, TRegView) { return std::nullopt; }},
      {"default", [](const TRegistryPatch& patch, TRegView) { return patch.ValueFor(pmUnpatch); }},
      {"patched", [](const TRegistryPatch& patch, TRegView) { return patch.ValueFor(pmPatch); }},
      {"another value", [](const TRegistryPatch& patch, TRegView) { return OtherValue(patch); }},
      {"wrong type",
       [](const TRegistryPatch&, TRegView) {
         return TRegValue{RegType::Binary, {1, 2, 3}};
       }},
      {"default in the 32-bit view only",
       [](const TRegistryPatch& patch, TRegView view) -> std::optional<TRegValue> {
         if (view == TRegView::Reg64) return std::nullopt;
         return patch.ValueFor(pmUnpatch);
       }},
      {"another value in the 64-bit view, 32-bit absent",
       [](const TRegistryPatch& patch, TRegView view) -> std::optional<TRegValue> {
         if (view == TRegView::Reg32) return std::nullopt;
         return OtherValue(patch);
       }},
  };
  return cases;
}

struct TServiceCase {
  uint32_t StartType;
  bool TasksEnabled;
};

TEST_F(ChangeJournal, FixOrUnfixThenUndoGivesBackExactlyTheMachineBefore) {
  const std::vector<TServiceCase> serviceCases = {{SvcStart::Auto, true},
                                                  {SvcStart::Demand, false},
                                                  {SvcStart::Disabled, true},
                                                  {SvcStart::Boot, false}};
  for (const char* command : {"fix", "unfix"}) {
    for (size_t v = 0; v < ValueCases().size(); ++v) {
      const TValueCase& values = ValueCases()[v];
      const TServiceCase& services = serviceCases[v % serviceCases.size()];
      SCOPED_TRACE(std::string(command) + ", values " + values.Name + ", start type " +
                   std::to_string(services.StartType));
      Fresh();
      SetEveryValue(values.Setup);
      SetServicesAndTasks(services.StartType, services.TasksEnabled);
      const TMachineState before = State();

      Run({command, "--all", "--include-optional"});
      if (std::string(command) == "fix") {
        EXPECT_NE(State(), before) << "the case must change something to test undo";
      }
      EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
      EXPECT_EQ(Diff(State(), before), "") << FHost.Out;
    }
  }
}

TEST_F(ChangeJournal, ListingThatCreatesKeysAndValuesIsUndoneToo) {
  // The program's listing creates missing keys and values with their default.
  const TMachineState before = State();
  TRegistryPatcherList probes;
  LoadRegistryRules(probes, FPlatform->Registry(), true);
  ASSERT_TRUE(FJournal->Open());
  FJournal->BeginRun("List");
  for (const auto& probe : probes) (void)probe->Status();
  FJournal->EndRun();
  ASSERT_NE(State(), before);

  EXPECT_EQ(Run({"undo", "--last"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Diff(State(), before), "");
}

TEST_F(ChangeJournal, ToOriginalAfterSeveralRunsGivesBackTheFirstState) {
  SetEveryValue([](const TRegistryPatch& patch, TRegView) { return OtherValue(patch); });
  SetServicesAndTasks(SvcStart::Demand, true);
  const TMachineState original = State();
  FJournal->SetRunLimit(3);
  for (const char* command : {"fix", "unfix", "fix", "unfix", "fix"}) {
    Run({command, "--all"});
  }
  // Only three runs are kept; the originals are not trimmed with them.
  EXPECT_EQ(Run({"history", "--json"}), CliExit::Done);
  EXPECT_EQ(Json(FHost.Out)["runs"].Array().size(), 3u);

  EXPECT_EQ(Run({"undo", "--to-original"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Diff(State(), original), "");
}

TEST_F(ChangeJournal, RunCutShortAfterSomeWritesIsUndoneExactly) {
  SetEveryValue([](const TRegistryPatch& patch, TRegView view) -> std::optional<TRegValue> {
    if (view == TRegView::Reg32) return std::nullopt;
    return patch.ValueFor(pmUnpatch);
  });
  const TMachineState before = State();
  for (const size_t writes : {size_t{0}, size_t{1}, size_t{4}, size_t{17}}) {
    SCOPED_TRACE("cut after " + std::to_string(writes) + " writes");
    Reopen();
    TCutShortMachine cut(M(), writes);
    TJournalingPlatform journalled(cut, *FJournal);
    EXPECT_THROW(Run({"fix", "--all"}, &journalled), TPowerLoss);
    // The power comes back: a new process reads the journal written so far.
    Reopen();
    EXPECT_EQ(Run({"undo", "--last"}), CliExit::Done) << FHost.Err << FHost.Out;
    EXPECT_EQ(Diff(State(), before), "");
  }
}

TEST_F(ChangeJournal, ValueChangedSinceTheRunIsKeptUnlessForced) {
  const TMachineState before = State();
  ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done);
  // An administrator sets one value after the fix.
  M().Reg().PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 3);
  M().Svc().Install(L"DiagTrack", SvcStart::Demand);

  EXPECT_EQ(Run({"undo", "--run", "1"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("DataCollection\\AllowTelemetry (32-bit view) was changed since"),
            std::string::npos)
      << FHost.Err;
  EXPECT_NE(FHost.Err.find("service DiagTrack was changed since"), std::string::npos) << FHost.Err;
  EXPECT_EQ(M().Reg().GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 3u);
  EXPECT_EQ(M().Svc().StartTypeOf(L"DiagTrack"), SvcStart::Demand);
  TMachineState partly = State();
  EXPECT_NE(partly, before);

  EXPECT_EQ(Run({"undo", "--run", "1", "--force", "--json"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Diff(State(), before), "");
}

TEST_F(ChangeJournal, DryRunChangesNothingAndSaysWhat) {
  ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done);
  const TMachineState fixed = State();
  EXPECT_EQ(Run({"undo", "--dry-run", "--json"}), CliExit::Done);
  EXPECT_EQ(Diff(State(), fixed), "");
  const TJson json = Json(FHost.Out);
  ASSERT_FALSE(json["results"].Array().empty());
  for (const auto& item : json["results"].Array()) {
    EXPECT_EQ(item["outcome"].String(), "would-restore") << item["subject"].String();
  }
}

TEST_F(ChangeJournal, RecordsOutsideTheCatalogueAreReportedAndIgnored) {
  M().Reg().PutDword(LM, L"SOFTWARE\\Microsoft\\Windows Defender", TRegView::Reg64,
                     L"DisableAntiSpyware", 0);
  M().Svc().Install(L"WinDefend", SvcStart::Auto);
  const TMachineState before = State();
  ASSERT_TRUE(FJournal->Open());
  // Someone who could write the file plants changes Stillmark never made.
  TJournalChange value;
  value.Kind = TJournalKind::Value;
  value.Run = 7;
  value.Seq = 100;
  value.Path = L"SOFTWARE\\Microsoft\\Windows Defender";
  value.Name = L"DisableAntiSpyware";
  value.Before = TRegValue{RegType::Dword, EncodeRegDword(1)};
  value.After = TRegValue{RegType::Dword, EncodeRegDword(0)};
  TJournalChange service;
  service.Kind = TJournalKind::Service;
  service.Run = 7;
  service.Seq = 101;
  service.Name = L"WinDefend";
  service.StateBefore = SvcStart::Disabled;
  service.StateAfter = SvcStart::Auto;
  Store().File(TChangeJournal::kRunsFile) += FormatJournalRun({7, "t", "p", "a", "c"}) + "\n" +
                                             FormatJournalChange(value) + "\n" +
                                             FormatJournalChange(service) + "\n";
  Reopen();
  EXPECT_EQ(Run({"undo", "--run", "7"}), CliExit::Done);
  EXPECT_NE(FHost.Err.find("Windows Defender\\DisableAntiSpyware (64-bit view), which is not in "
                           "the catalogue: ignored"),
            std::string::npos)
      << FHost.Err;
  EXPECT_NE(FHost.Err.find("service WinDefend, which is not in the catalogue"), std::string::npos);
  EXPECT_EQ(Diff(State(), before), "");
}

TEST_F(ChangeJournal, DamagedJournalIsKeptAsideAndEveryReadableRecordStillCounts) {
  const TMachineState before = State();
  ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done);
  // The last record is cut in half, as a power loss during the write leaves it.
  std::string& runs = Store().File(TChangeJournal::kRunsFile);
  runs.resize(runs.size() - 20);
  Reopen();

  // The next fix is not stopped: it is told, and a fresh journal is started beside the old one.
  EXPECT_EQ(Run({"unfix", "--all"}), CliExit::Done);
  EXPECT_NE(FHost.Err.find("is damaged: it was kept as runs.damaged-1.log"), std::string::npos)
      << FHost.Err;
  EXPECT_TRUE(Store().Has("runs.damaged-1.log"));
  EXPECT_EQ(Run({"history"}), CliExit::Done);
  EXPECT_NE(FHost.Err.find("runs.damaged-1.log, line"), std::string::npos) << FHost.Err;

  // Undoing the unfix, then the fix from the damaged file, gives back all but the value whose
  // record was cut: that one stays as the fix left it, and the undo says so.
  EXPECT_EQ(Run({"undo", "--run", "2"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Run({"undo", "--run", "1"}), CliExit::SomeFailed) << FHost.Err;
  EXPECT_NE(FHost.Err.find("runs.damaged-1.log, line"), std::string::npos) << FHost.Err;
  EXPECT_NE(FHost.Err.find("beside the records of run 1, could not be read"), std::string::npos)
      << FHost.Err;
  const TMachineState after = State();
  size_t differing = 0;
  const auto count = [&](const auto& now, const auto& was) {
    for (const auto& [subject, state] : now) {
      const auto found = was.find(subject);
      if (found == was.end() || found->second != state) ++differing;
    }
  };
  count(after.Registry, before.Registry);
  count(after.Services, before.Services);
  count(after.Tasks, before.Tasks);
  EXPECT_EQ(differing, 1u);

  // A file that is not a journal at all does not stop a fix either.
  Store().File(TChangeJournal::kRunsFile) = "\x01\x02 garbage";
  Reopen();
  EXPECT_EQ(Run({"fix", "--all"}), CliExit::Done);
  EXPECT_TRUE(Store().Has("runs.damaged-2.log"));
}

TEST_F(ChangeJournal, UnusableJournalStopsEveryChangeBeforeItIsMade) {
  const TMachineState before = State();
  Store().SetUnsafe("BUILTIN\\Users can write it");
  EXPECT_EQ(Run({"fix", "--all"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("C:\\ProgramData\\Stillmark\\Journal is not safe: BUILTIN\\Users can "
                           "write it"),
            std::string::npos)
      << FHost.Err;
  EXPECT_EQ(Diff(State(), before), "");
  EXPECT_EQ(Run({"undo"}), CliExit::SomeFailed);
  // Reading needs no journal.
  EXPECT_EQ(Run({"list"}), CliExit::Done);

  // A journal that cannot be written (a full disk): no change is made without its record.
  Store().SetUnsafe("");
  Reopen();
  Store().FailAppendsAfter(0);
  EXPECT_EQ(Run({"fix", "--all"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("not enough space"), std::string::npos) << FHost.Err;
  EXPECT_EQ(Diff(State(), before), "");
}

TEST_F(ChangeJournal, HistoryListsRunsWithTimeProgramAccountAndCommand) {
  ASSERT_EQ(Run({"fix", "service/DiagTrack"}), CliExit::Done);
  ASSERT_EQ(Run({"list"}), CliExit::Done);  // changes nothing: no entry
  ASSERT_EQ(Run({"unfix", "--all"}), CliExit::Done);
  ASSERT_EQ(Run({"history", "--json"}), CliExit::Done);
  const TJson json = Json(FHost.Out);
  const auto& runs = json["runs"].Array();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["id"].Number(), 1);
  EXPECT_EQ(runs[0]["time"].String(), "2027-01-15T08:00:00Z");
  EXPECT_EQ(runs[0]["program"].String(), "stillmark-cli");
  EXPECT_EQ(runs[0]["account"].String(), "MACHINE\\admin");
  EXPECT_EQ(runs[0]["command"].String(), "stillmark-cli fix service/DiagTrack");
  EXPECT_EQ(runs[0]["changes"].Number(), 1);
  EXPECT_EQ(runs[1]["command"].String(), "stillmark-cli unfix --all");
  EXPECT_EQ(runs[1]["changes"].Number(), 1);
}

// The registry writes of a whole command go to the disk together before the first is made: with
// the services and tasks already off, fix --all appends to the journal four times (its entry, its
// originals, its changes, its end) and every write it makes finds its record already there.
TEST_F(ChangeJournal, FixAllJournalsItsRegistryWritesWithOneFlush) {
  SetEveryValue([](const TRegistryPatch& patch, TRegView) { return patch.ValueFor(pmUnpatch); });
  SetServicesAndTasks(SvcStart::Disabled, false);
  const TMachineState before = State();
  const size_t appends = Store().Appends();
  ASSERT_EQ(Run({"fix", "--all", "--json"}), CliExit::Done) << FHost.Err;
  const TJson report = Json(FHost.Out);
  ASSERT_GT(report["summary"]["valuesWritten"].Number(), 50);
  EXPECT_EQ(Store().Appends() - appends, 4u) << "no write journalled on its own, none left unmade";
  const TJournalContents contents = FJournal->ReadAll();
  EXPECT_EQ(contents.Changes.size(), size_t(report["summary"]["valuesWritten"].Number()));
  EXPECT_TRUE(contents.FailedSeqs.empty());

  EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Diff(State(), before), "");
}

// ---- Every order of events: each case is the journal as the program leaves it after that order.

TJournalChange TelemetryChange(uint64_t run, uint64_t seq, uint32_t before, uint32_t after) {
  TJournalChange value;
  value.Kind = TJournalKind::Value;
  value.Run = run;
  value.Seq = seq;
  value.Path = kTelemetryKey;
  value.Name = L"AllowTelemetry";
  value.Before = TRegValue{RegType::Dword, EncodeRegDword(before)};
  value.After = TRegValue{RegType::Dword, EncodeRegDword(after)};
  return value;
}

std::string Line(const TJournalRun& run) { return FormatJournalRun(run) + "\n"; }
std::string Line(const TJournalChange& change) { return FormatJournalChange(change) + "\n"; }

// The --force that a refusal advises applies to the run that was refused, not to the undo that
// refused it.
TEST_F(ChangeJournal, ForceAfterARefusalAppliesToTheRunThatWasRefused) {
  const TMachineState before = State();
  ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done);
  M().Reg().PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 3);
  ASSERT_EQ(Run({"undo"}), CliExit::SomeFailed);
  ASSERT_NE(FHost.Err.find("--force puts it back"), std::string::npos) << FHost.Err;

  EXPECT_EQ(Run({"undo", "--force"}), CliExit::Done) << FHost.Err << FHost.Out;
  EXPECT_NE(FHost.Out.find("undo run 1"), std::string::npos) << FHost.Out;
  EXPECT_EQ(Diff(State(), before), "");
}

// A run killed before it journalled anything leaves its entry: the next undo has nothing of it to
// put back and leaves the run before alone; the undo after that goes on to the run before.
TEST_F(ChangeJournal, RunKilledBeforeItsFirstRecordLeavesThePreviousRunAlone) {
  // Values to read: fix reads them all before it journals anything.
  SetEveryValue([](const TRegistryPatch& patch, TRegView) { return patch.ValueFor(pmUnpatch); });
  const TMachineState before = State();
  ASSERT_EQ(Run({"fix", "service/DiagTrack"}), CliExit::Done);
  for (const size_t reads : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE("killed after " + std::to_string(reads) + " reads");
    Reopen();
    TCutShortMachine cut(M(), 0, reads);
    TJournalingPlatform journalled(cut, *FJournal);
    EXPECT_THROW(Run({"fix", "--all"}, &journalled), TPowerLoss);
    Reopen();
    EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
    EXPECT_EQ(M().Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled) << FHost.Out;
    EXPECT_NE(FHost.Err.find("was cut short before it changed anything"), std::string::npos)
        << FHost.Err;
  }
  EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
  EXPECT_EQ(Diff(State(), before), "") << FHost.Out;
}

// An undo cut short part-way is finished by the next undo, never undone by it.
TEST_F(ChangeJournal, UndoCutShortIsFinishedByTheNextUndo) {
  SetEveryValue([](const TRegistryPatch& patch, TRegView) { return patch.ValueFor(pmUnpatch); });
  const TMachineState before = State();
  for (const size_t writes : {size_t{0}, size_t{1}, size_t{5}}) {
    SCOPED_TRACE("undo cut after " + std::to_string(writes) + " writes");
    Reopen();
    ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done) << FHost.Err;
    TCutShortMachine cut(M(), writes);
    TJournalingPlatform journalled(cut, *FJournal);
    EXPECT_THROW(Run({"undo"}, &journalled), TPowerLoss);
    Reopen();
    EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
    EXPECT_EQ(Diff(State(), before), "");
  }
}

// Two processes with the journal open at once (the program since its start, then the command
// line): each run takes its number when it begins, so no two runs share one.
TEST_F(ChangeJournal, TwoProcessesNeverShareARunNumber) {
  TChangeJournal program(Store(), "Stillmark", "MACHINE\\admin");
  ASSERT_TRUE(program.Open());
  TJournalingPlatform programPlatform(M(), program);
  ASSERT_EQ(Run({"fix", "service/DiagTrack"}), CliExit::Done);
  {
    const TJournalRunScope run(&program, "Fix WerSvc");
    programPlatform.Services().OpenManager()->ChangeStartType(L"WerSvc", SvcStart::Disabled);
  }
  ASSERT_EQ(Run({"history", "--json"}), CliExit::Done);
  const TJson history = Json(FHost.Out);
  const auto& runs = history["runs"].Array();
  ASSERT_EQ(runs.size(), 2u) << FHost.Out;
  EXPECT_EQ(runs[0]["id"].Number(), 1);
  EXPECT_EQ(runs[1]["id"].Number(), 2);

  EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(M().Svc().StartTypeOf(L"WerSvc"), SvcStart::Auto);
  EXPECT_EQ(M().Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled) << "run 1 is not undone";
}

// While another process's run holds the journal, a command that changes the system says so once
// and changes nothing; once that run ends, it goes through.
TEST_F(ChangeJournal, ARunInAnotherProcessStopsTheCommandWithOneClearMessage) {
  const TMachineState before = State();
  TChangeJournal program(Store(), "Stillmark", "MACHINE\\admin");
  ASSERT_TRUE(program.Open());
  program.BeginRun("Fix All");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fix", "--all"}, {"unfix", "--all"}, {"undo"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(Run(args), CliExit::SomeFailed);
    EXPECT_NE(FHost.Err.find("another Stillmark run is in progress"), std::string::npos)
        << FHost.Err;
    EXPECT_EQ(std::count(FHost.Err.begin(), FHost.Err.end(), '\n'), 1) << FHost.Err;
    EXPECT_EQ(Diff(State(), before), "");
  }
  program.EndRun();
  EXPECT_EQ(Run({"fix", "--all"}), CliExit::Done) << FHost.Err;
}

// originals.log lost or damaged: the first state of each subject is taken from runs.log; what
// neither holds any more is named and the command fails.
TEST_F(ChangeJournal, ToOriginalRebuildsMissingOriginalsFromTheRuns) {
  const struct {
    const char* Name;
    std::function<void(TMemoryJournalStore&)> Damage;
  } cases[] = {
      {"deleted",
       [](TMemoryJournalStore& store) {
         store.Rename(TChangeJournal::kOriginalsFile, "elsewhere.txt");
       }},
      {"emptied",
       [](TMemoryJournalStore& store) { store.File(TChangeJournal::kOriginalsFile) = ""; }},
      {"one record altered",
       [](TMemoryJournalStore& store) {
         std::string& text = store.File(TChangeJournal::kOriginalsFile);
         const size_t second = text.find('\n') + 1;
         text[second + 20] ^= 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    SetEveryValue([](const TRegistryPatch& patch, TRegView) { return OtherValue(patch); });
    SetServicesAndTasks(SvcStart::Demand, true);
    const TMachineState original = State();
    ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done);
    ASSERT_EQ(Run({"unfix", "--all"}), CliExit::Done);
    c.Damage(Store());
    Reopen();
    EXPECT_EQ(Run({"undo", "--to-original"}), CliExit::Done) << FHost.Err << FHost.Out;
    EXPECT_EQ(Diff(State(), original), "");
  }

  // Runs trimmed, then originals.log emptied: trimming kept each subject's first record.
  Fresh();
  SetEveryValue([](const TRegistryPatch& patch, TRegView) { return OtherValue(patch); });
  const TMachineState original = State();
  FJournal->SetRunLimit(2);
  for (const char* command : {"fix", "unfix", "fix", "unfix"}) {
    ASSERT_EQ(Run({command, "--all"}), CliExit::Done);
  }
  Store().File(TChangeJournal::kOriginalsFile) = "";
  Reopen();
  EXPECT_EQ(Run({"undo", "--to-original"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Diff(State(), original), "");

  // A history trimmed before that (by the format without a version, which kept only the last
  // change of a subject) and no originals: the first state is lost, and the command says which.
  Fresh();
  Store().File(TChangeJournal::kRunsFile) = Line(TelemetryChange(1, 1, 1, 0)) +
                                            Line({2, "t", "stillmark-cli", "a", "fix"}) +
                                            Line(TelemetryChange(2, 2, 0, 5));
  M().Reg().PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 5);
  Reopen();
  EXPECT_EQ(Run({"undo", "--to-original"}), CliExit::SomeFailed) << FHost.Out;
  EXPECT_NE(FHost.Err.find("DataCollection\\AllowTelemetry (64-bit view) could not be put back: "
                           "its state before Stillmark's first change is in neither"),
            std::string::npos)
      << FHost.Err;
  EXPECT_EQ(M().Reg().GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 5u);
}

// Trimming keeps a change's "not made" mark with the change: a value whose last change failed is
// not taken for one Stillmark changed.
TEST_F(ChangeJournal, TrimmingKeepsTheNotMadeMarkWithItsChange) {
  TJournalChange failed;
  failed.Kind = TJournalKind::Failed;
  failed.Run = 2;
  failed.Seq = 2;
  // Run 1 switched telemetry off; run 2's attempt to switch it on again failed; runs 3 and 4
  // changed nothing of it.
  Store().File(TChangeJournal::kRunsFile) =
      Line({1, "t", "Stillmark", "a", "Fix All"}) + Line(TelemetryChange(1, 1, 1, 0)) +
      Line({2, "t", "Stillmark", "a", "Unfix All"}) + Line(TelemetryChange(2, 2, 0, 1)) +
      Line(failed) + Line({3, "t", "Stillmark", "a", "List"}) +
      Line({4, "t", "Stillmark", "a", "List"});
  Store().File(TChangeJournal::kOriginalsFile) = Line(TelemetryChange(1, 1, 1, 0));
  M().Reg().PutDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry", 0);
  FJournal->SetRunLimit(3);
  // Two runs more: the oldest are trimmed.
  ASSERT_EQ(Run({"fix", "service/DiagTrack"}), CliExit::Done) << FHost.Err;
  ASSERT_EQ(Run({"unfix", "service/DiagTrack"}), CliExit::Done) << FHost.Err;

  EXPECT_EQ(Run({"undo", "--to-original"}), CliExit::Done) << FHost.Err << FHost.Out;
  EXPECT_EQ(M().Reg().GetDword(LM, kTelemetryKey, TRegView::Reg64, L"AllowTelemetry"), 1u);
}

// The last entry damaged: its run's readable changes are undone, not the run before, and the
// command says what could not be read.
TEST_F(ChangeJournal, DamagedLastEntryUndoesWhatCanBeReadOfTheLastRun) {
  const TMachineState before = State();
  ASSERT_EQ(Run({"fix", "service/DiagTrack"}), CliExit::Done);
  ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done);
  std::string& runs = Store().File(TChangeJournal::kRunsFile);
  const size_t entry = runs.find("run\t2\t");
  ASSERT_NE(entry, std::string::npos);
  runs[entry + 8] ^= 1;
  Reopen();

  EXPECT_EQ(Run({"undo"}), CliExit::SomeFailed) << FHost.Out;
  EXPECT_NE(FHost.Out.find("undo run 2"), std::string::npos) << FHost.Out;
  EXPECT_NE(FHost.Err.find("run 2"), std::string::npos) << FHost.Err;
  EXPECT_NE(FHost.Err.find("could not be read"), std::string::npos) << FHost.Err;
  EXPECT_EQ(M().Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled) << "run 1 is left alone";
  TMachineState after = State();
  after.Services = before.Services;
  EXPECT_EQ(Diff(after, before), "");
}

// A run number out of range (a tampered journal) is a record that cannot be read: it is named,
// later runs are numbered and read as usual, and nothing shows a negative number.
TEST_F(ChangeJournal, RunNumbersOutOfRangeAreUnreadableAndReported) {
  const TMachineState before = State();
  ASSERT_EQ(Run({"fix", "service/DiagTrack"}), CliExit::Done);
  Store().File(TChangeJournal::kRunsFile) +=
      Line({9999999999999999999ull, "t", "Stillmark", "a", "Fix All"});
  Reopen();
  ASSERT_EQ(Run({"fix", "--all"}), CliExit::Done) << FHost.Err;
  ASSERT_EQ(Run({"history", "--json"}), CliExit::Done) << FHost.Err;
  const TJson history = Json(FHost.Out);
  std::vector<double> ids;
  for (const auto& run : history["runs"].Array()) ids.push_back(run["id"].Number());
  EXPECT_EQ(ids, (std::vector<double>{1, 2})) << FHost.Out;
  EXPECT_EQ(history["problems"].Array().size(), 1u) << FHost.Out;

  // The tampered line was kept aside with run 1: the last run is read whole and undone, and the
  // line is named.
  EXPECT_EQ(Run({"undo"}), CliExit::Done) << FHost.Err;
  EXPECT_NE(FHost.Err.find("unreadable journal record in runs.damaged-1.log, line"),
            std::string::npos)
      << FHost.Err;
  TMachineState after = State();
  after.Services = before.Services;
  EXPECT_EQ(Diff(after, before), "") << FHost.Out;
  EXPECT_EQ(M().Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
}

TEST_F(ChangeJournal, UnknownIdentifiersAreEchoedWithControlCharactersEscaped) {
  EXPECT_EQ(Run({"fix", "registry/\x1b[31mred\x07", "--json"}), CliExit::BadUsage);
  EXPECT_EQ(FHost.Err.find('\x1b'), std::string::npos) << FHost.Err;
  EXPECT_NE(FHost.Err.find("'registry/\\x1B[31mred\\x07'"), std::string::npos) << FHost.Err;
}

// One failure rule: a change that cannot be journalled raises (and is not made); what follows a
// change (its "not made" mark, the run's end) does not; a run begun inside another is a
// programming error, and so is a change outside a run.
TEST(ChangeJournalRules, WriteAheadFailsClosedAndWhatFollowsNeverRaises) {
  TMemoryJournalStore store;
  TChangeJournal journal(store, "stillmark-cli", "MACHINE\\admin");
  ASSERT_TRUE(journal.Open());
  EXPECT_THROW(journal.Record(TelemetryChange(0, 0, 1, 0)), std::logic_error);
  journal.BeginRun("fix --all");
  EXPECT_THROW(journal.BeginRun("unfix --all"), std::logic_error);
  const uint64_t seq = journal.Record(TelemetryChange(0, 0, 1, 0));
  store.FailAppendsAfter(0);
  EXPECT_THROW(journal.Record(TelemetryChange(0, 0, 0, 1)), EJournalError);
  EXPECT_NO_THROW(journal.RecordFailed(seq));
  EXPECT_NO_THROW(journal.EndRun());
  EXPECT_FALSE(store.Locked()) << "the lock goes with the run, however it ends";
  store.FailAppendsAfter(std::nullopt);

  // Neither the mark nor the end reached the disk: the run reads as one cut short, its change as
  // made, as after a crash.
  const TJournalContents contents = journal.ReadAll();
  ASSERT_EQ(contents.Runs.size(), 1u);
  EXPECT_FALSE(contents.Runs[0].Ended);
  EXPECT_TRUE(contents.FailedSeqs.empty());
  ASSERT_EQ(contents.Changes.size(), 1u);
}

// A listing's run writes its entry at its first change: one that changes nothing leaves no trace
// and takes no lock; one that does is numbered when it writes, after a run another process began
// and ended in the meantime; refused then, it stays refused.
TEST(ChangeJournalRules, ARunEnteredAtItsFirstChangeIsNumberedAndLockedThen) {
  TMemoryJournalStore store;
  TChangeJournal program(store, "Stillmark", "MACHINE\\admin");
  TChangeJournal cli(store, "stillmark-cli", "MACHINE\\admin");
  ASSERT_TRUE(program.Open());
  ASSERT_TRUE(cli.Open());

  program.BeginRun("List", TChangeJournal::TEntry::AtFirstChange);
  EXPECT_FALSE(store.Locked());
  program.EndRun();
  EXPECT_EQ(store.Appends(), 0u) << "a listing that changed nothing";

  program.BeginRun("List", TChangeJournal::TEntry::AtFirstChange);
  cli.BeginRun("fix --all");
  cli.Record(TelemetryChange(0, 0, 1, 0));
  cli.EndRun();
  program.Record(TelemetryChange(0, 0, 0, 1));
  EXPECT_TRUE(store.Locked()) << "held from the first change to the end of the run";
  program.EndRun();
  const TJournalContents contents = program.ReadAll();
  ASSERT_EQ(contents.Runs.size(), 2u);
  EXPECT_EQ(contents.Runs[0].Command, "fix --all");
  EXPECT_EQ(contents.Runs[1].Id, 2u);
  EXPECT_EQ(contents.Runs[1].Command, "List");
  ASSERT_EQ(contents.Changes.size(), 2u);
  EXPECT_EQ(contents.Changes[1].Run, 2u);

  cli.BeginRun("fix --all");
  program.SetLockWait(std::chrono::milliseconds(0));
  program.BeginRun("List", TChangeJournal::TEntry::AtFirstChange);
  EXPECT_THROW(program.Record(TelemetryChange(0, 0, 1, 0)), EJournalBusy);
  EXPECT_THROW(program.Record(TelemetryChange(0, 0, 1, 0)), EJournalError);
  EXPECT_NO_THROW(program.EndRun());
  cli.EndRun();
  const std::string runs = store.File(TChangeJournal::kRunsFile);
  EXPECT_EQ(runs.find("List"), runs.rfind("List")) << "the refused listing left nothing:\n" << runs;
}

TEST(ChangeJournalAhead, AChangeWrittenAheadIsNotWrittenAgainAndOneNeverMadeIsMarkedSo) {
  TMemoryJournalStore store;
  TChangeJournal journal(store, "stillmark-cli", "MACHINE\\admin");
  ASSERT_TRUE(journal.Open());
  const auto change = [](const wchar_t* name, uint32_t before) {
    TJournalChange value;
    value.Kind = TJournalKind::Value;
    value.Path = kTelemetryKey;
    value.Name = name;
    value.Before = TRegValue{RegType::Dword, EncodeRegDword(before)};
    value.After = TRegValue{RegType::Dword, EncodeRegDword(0)};
    return value;
  };
  journal.BeginRun("fix --all");
  journal.RecordAhead({change(L"First", 1), change(L"Second", 1)});
  const size_t appends = store.Appends();
  const uint64_t first = journal.Record(change(L"First", 1));
  EXPECT_EQ(store.Appends(), appends) << "written ahead: nothing more to write";
  // Someone changed the second value in between: its change is recorded as it is made.
  const uint64_t second = journal.Record(change(L"Second", 3));
  EXPECT_EQ(store.Appends(), appends + 1);
  journal.EndRun();

  const TJournalContents contents = journal.ReadAll();
  ASSERT_EQ(contents.Changes.size(), 3u);  // two ahead, the second again
  EXPECT_EQ(contents.Changes[0].Seq, first);
  EXPECT_EQ(contents.Changes[2].Seq, second);
  EXPECT_EQ(contents.Changes[2].Before, change(L"Second", 3).Before);
  EXPECT_EQ(contents.FailedSeqs, std::vector<uint64_t>{contents.Changes[1].Seq})
      << "the second as written ahead was never made";
  EXPECT_EQ(contents.Originals.size(), 2u);
  EXPECT_EQ(contents.Originals[1].Before, change(L"Second", 1).Before) << "the first seen";
}

TEST(ChangeJournalFormat, LinesReadBackAsWrittenAndDamagedOnesAreRefused) {
  TJournalChange value;
  value.Kind = TJournalKind::Value;
  value.Run = 3;
  value.Seq = 41;
  value.Root = TRegistryRoot::CurrentUser;
  value.View = RegAccess::Wow64_32Key;
  value.Path = L"Software\\Tab\there\\new\nline\\back\\\\slash \u00e9\U0001F600";
  value.Name = L"Name";
  value.Before = TRegValue{RegType::Sz, EncodeRegString(L"x\ty")};
  const std::string line = FormatJournalChange(value);
  TJournalLine parsed;
  ASSERT_TRUE(ParseJournalLine(line, parsed));
  const std::optional<TJournalChange>& change = parsed.Change;
  ASSERT_TRUE(change);
  EXPECT_EQ(change->Path, value.Path);
  EXPECT_EQ(change->Before, value.Before);
  EXPECT_FALSE(change->After);
  EXPECT_EQ(change->View, RegAccess::Wow64_32Key);
  EXPECT_EQ(line.find('\n'), std::string::npos);

  const struct {
    const char* Name;
    std::string Line;
  } damaged[] = {
      {"cut short", line.substr(0, line.size() / 2)},
      {"checksum cut", line.substr(0, line.size() - 1)},
      {"one byte altered",
       [&] {
         std::string altered = line;
         altered[10] ^= 1;
         return altered;
       }()},
      {"empty", ""},
      {"unknown kind", "delete\t1\t2\t" + std::string("00000000")},
      {"run number out of range", FormatJournalRun({9999999999999999999ull, "t", "p", "a", "c"})},
  };
  for (const auto& entry : damaged) {
    SCOPED_TRACE(entry.Name);
    EXPECT_FALSE(ParseJournalLine(entry.Line, parsed));
  }

  // The records around the changes, each read back to the run it belongs to.
  const struct {
    const char* Name;
    std::string Line;
    std::optional<uint64_t> Run;
  } others[] = {
      {"version", FormatJournalVersion(), std::nullopt},
      {"largest run number", FormatJournalRun({kJournalNumberLimit, "t", "p", "a", "c"}),
       kJournalNumberLimit},
      {"undoes", FormatJournalUndoes({12, 0}), 12},
      {"end", FormatJournalEnd(12), 12},
  };
  for (const auto& entry : others) {
    SCOPED_TRACE(entry.Name);
    ASSERT_TRUE(ParseJournalLine(entry.Line, parsed));
    EXPECT_EQ(parsed.RunOf(), entry.Run);
  }
  EXPECT_EQ(parsed.End, 12u);
}

TEST(ChangeJournalDecide, PutsBackOnlyWhatStillmarkLeftUnlessForced) {
  const struct {
    const char* Name;
    bool IsTarget, IsExpected, ExpectedKnown, Force, DryRun;
    TUndoOutcome Outcome;
  } cases[] = {
      {"already as before", true, false, true, false, false, TUndoOutcome::Already},
      {"as Stillmark left it", false, true, true, false, false, TUndoOutcome::Restored},
      {"dry run", false, true, true, false, true, TUndoOutcome::WouldRestore},
      {"changed since", false, false, true, false, false, TUndoOutcome::ChangedSince},
      {"changed since, forced", false, false, true, true, false, TUndoOutcome::Restored},
      {"history trimmed", false, true, false, false, false, TUndoOutcome::ChangedSince},
      {"history trimmed, forced", false, false, false, true, false, TUndoOutcome::Restored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DecideUndo(c.IsTarget, c.IsExpected, c.ExpectedKnown, c.Force, c.DryRun), c.Outcome);
  }
}

}  // namespace
