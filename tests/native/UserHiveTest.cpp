// Per-user values land in the hive of the person at the screen, not in that of the account the
// process runs as; the journal names the account of each per-user change, so that undo puts each
// account's values back whoever runs it.
#include <gtest/gtest.h>

#include "../common/JsonReader.h"
#include "CliTestHost.h"
#include "cli/CliCatalogue.h"
#include "platform/JournalingPlatform.h"
#include "platform/UserHive.h"
#include "platform/UserProfiles.h"
#include "platform/memory/MemoryJournalStore.h"
#include "probes/KeepSettings.h"

namespace {

const std::wstring kAdmin = L"S-1-5-21-1004336348-1177238915-682003330-500";
const std::wstring kAlice = L"S-1-5-21-1004336348-1177238915-682003330-1001";
const std::wstring kCarol = L"S-1-5-21-1004336348-1177238915-682003330-1002";

std::optional<TRegValue> UserValue(TMemoryMachine& machine, const std::wstring& sid,
                                   const TRegistryPatch& patch, TRegView view) {
  return machine.Reg().Get(TRegistryRoot::Users, UsersPath(sid, patch.RelativeKeyPath()), view,
                           patch.ValueName());
}

// The users' hives as the machine holds them (HKEY_USERS only: fix also makes the machine's top
// keys, which undo leaves, as every Windows has them).
std::map<std::wstring, std::map<std::wstring, TRegValue>> Hives(TMemoryMachine& machine) {
  auto dump = machine.Reg().Dump();
  std::erase_if(dump, [](const auto& entry) { return entry.first.rfind(L"HKU", 0) != 0; });
  return dump;
}

// A machine whose processes can be started again as other accounts, on one shared journal.
class UserHive : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TMemoryJournalStore FStore;
  std::unique_ptr<TChangeJournal> FJournal;
  std::unique_ptr<TJournalingPlatform> FPlatform;
  TTestCliHost FHost;

  // A signed-in or loaded account's hive, with the top key every hive has.
  void LoadHive(const std::wstring& sid) {
    for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
      FMachine.Reg().AddKey(TRegistryRoot::Users, UsersPath(sid, L"SOFTWARE"), view);
    }
  }

  // A new process of the account process, with interactive signed in at its session.
  void Start(const std::wstring& process, const std::wstring& interactive) {
    FPlatform.reset();
    FMachine.SetSessionUsers({process, interactive});
    FJournal = std::make_unique<TChangeJournal>(FStore, "stillmark-cli", "MACHINE\\someone");
    FJournal->SetLockWait(std::chrono::milliseconds(20));
    FPlatform = std::make_unique<TJournalingPlatform>(FMachine, *FJournal);
  }

  int Run(const std::vector<std::wstring>& args) {
    FHost.Out.clear();
    FHost.Err.clear();
    return RunCli(args, *FPlatform, FHost);
  }

  // Every per-user value of the catalogue, in both views.
  template <typename Check>
  void ForEachUserValue(Check&& check) {
    const TCliCatalogue catalogue(FMachine, false);
    size_t seen = 0;
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry || probe.Optional) continue;
      for (const auto& patch : probe.Registry->Patchs()) {
        if (patch->Root() != TRegistryRoot::CurrentUser) continue;
        for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
          SCOPED_TRACE(ToUtf8(patch->RelativeKeyPath() + L"\\" + patch->ValueName()));
          check(*patch, view);
          ++seen;
        }
      }
    }
    EXPECT_GT(seen, 0u);
  }
};

TEST_F(UserHive, FixWritesOnlyTheHiveOfTheUserAtTheScreen) {
  const struct {
    const char* Name;
    std::wstring Process;
    std::wstring Interactive;
    std::wstring Written;
    std::wstring Untouched;
  } cases[] = {
      {"administrator over the shoulder", kAdmin, kAlice, kAlice, kAdmin},
      {"the user's own process", kAlice, kAlice, kAlice, kAdmin},
      {"no one signed in", kAdmin, L"", kAdmin, kAlice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoadHive(c.Untouched);
    Start(c.Process, c.Interactive);
    ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
    ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
      EXPECT_EQ(UserValue(FMachine, c.Written, patch, view), patch.ValueFor(pmPatch));
      EXPECT_FALSE(UserValue(FMachine, c.Untouched, patch, view));
    });
    // Status reads the same hive: a second fix finds everything in place.
    ASSERT_EQ(Run({L"fix", L"--all", L"--dry-run", L"--json"}), CliExit::Done) << FHost.Err;
    EXPECT_NE(FHost.Out.find("\"would-change\":0"), std::string::npos) << FHost.Out;
    ASSERT_EQ(Run({L"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
    ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
      EXPECT_FALSE(UserValue(FMachine, c.Written, patch, view));
    });
  }
}

// The kept task runs `fix --drifted --quiet` as SYSTEM: at start-up no one is signed in, later
// someone may be at the console. It mends the machine's drift and the signed-in user's, and never
// writes per-user values into SYSTEM's own hive, even where a run as SYSTEM once wrote them.
TEST_F(UserHive, TheKeptTasksRunNeverWritesSystemsOwnHive) {
  const std::wstring system = kSystemSid;
  const std::wstring advertising = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo";
  const std::wstring policy = L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection";
  const auto perUser = [&](const std::wstring& sid) {
    return FMachine.Reg().GetDword(TRegistryRoot::Users, UsersPath(sid, advertising),
                                   TRegView::Reg64, L"Enabled");
  };
  const auto switchedOn = [&](const std::wstring& sid) {
    FMachine.Reg().PutDword(TRegistryRoot::Users, UsersPath(sid, advertising), TRegView::Reg64,
                            L"Enabled", 1);
  };
  const auto telemetry = [&] {
    return FMachine.Reg().GetDword(TRegistryRoot::LocalMachine, policy, TRegView::Reg64,
                                   L"AllowTelemetry");
  };
  LoadHive(system);
  // Alice's fix from an elevated prompt, and a fleet script's as SYSTEM before anyone signed in.
  Start(kAdmin, kAlice);
  ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
  Start(system, L"");
  ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
  ASSERT_EQ(perUser(system), 0u);
  // A feature update switches it all back on.
  switchedOn(kAlice);
  switchedOn(system);
  FMachine.Reg().PutDword(TRegistryRoot::LocalMachine, policy, TRegView::Reg64, L"AllowTelemetry",
                          1);

  // At start-up.
  Start(system, L"");
  EXPECT_EQ(Run({L"fix", L"--drifted", L"--quiet"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(FHost.Out, "") << "quiet";
  EXPECT_EQ(telemetry(), 0u);
  EXPECT_EQ(perUser(system), 1u) << "SYSTEM's own hive is left as it is";
  EXPECT_EQ(perUser(kAlice), 1u) << "alice is not signed in";
  // Once a day, with alice at the console.
  Start(system, kAlice);
  EXPECT_EQ(Run({L"fix", L"--drifted", L"--quiet"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(perUser(kAlice), 0u);
  EXPECT_EQ(perUser(system), 1u);
  // Each a run of its own in the journal.
  EXPECT_EQ(Run({L"history"}), CliExit::Done);
  size_t runs = 0;
  for (size_t at = FHost.Out.find("fix --drifted --quiet"); at != std::string::npos;
       at = FHost.Out.find("fix --drifted --quiet", at + 1)) {
    ++runs;
  }
  EXPECT_EQ(runs, 2u) << FHost.Out;
}

TEST_F(UserHive, TheJournalNamesTheAccountOfEachPerUserChange) {
  Start(kAdmin, kAlice);
  ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
  const std::string runs = FStore.File(TChangeJournal::kRunsFile);
  EXPECT_NE(runs.find("\tHKU:" + ToUtf8(kAlice) + "\t"), std::string::npos);
  EXPECT_EQ(runs.find("\tHKU:" + ToUtf8(kAdmin) + "\t"), std::string::npos);
  EXPECT_EQ(runs.find("\tHKCU\t"), std::string::npos);
}

TEST_F(UserHive, UndoAsAnotherAccountPutsEachUsersValuesBack) {
  for (const auto& sid : {kCarol, kAlice, kAdmin}) LoadHive(sid);
  const auto before = Hives(FMachine);
  // The administrator at their own screen, then over Alice's shoulder.
  Start(kAdmin, kAdmin);
  ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
  Start(kAdmin, kAlice);
  ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
  ASSERT_NE(Hives(FMachine), before);

  // Carol, at her own screen, takes the machine back: each account gets its own values again and
  // hers are never touched.
  Start(kCarol, kCarol);
  ASSERT_EQ(Run({L"undo", L"--to-original"}), CliExit::Done) << FHost.Err << FHost.Out;
  EXPECT_EQ(Hives(FMachine), before);
}

TEST_F(UserHive, UndoOfARunAsAnotherAccountGoesToThatRunsAccount) {
  LoadHive(kCarol);
  Start(kAdmin, kAlice);
  ASSERT_EQ(Run({L"fix", L"--all"}), CliExit::Done) << FHost.Err;
  // Carol sets one of her own values as it happens to be in Alice's hive.
  bool planted = false;
  ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
    if (planted) return;
    FMachine.Reg().Put(TRegistryRoot::Users, UsersPath(kCarol, patch.RelativeKeyPath()), view,
                       patch.ValueName(), patch.ValueFor(pmPatch));
    planted = true;
  });
  Start(kCarol, kCarol);
  ASSERT_EQ(Run({L"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
  ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
    EXPECT_FALSE(UserValue(FMachine, kAlice, patch, view));
  });
  bool stillThere = false;
  ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
    stillThere = stillThere || UserValue(FMachine, kCarol, patch, view).has_value();
  });
  EXPECT_TRUE(stillThere);
}

TEST_F(UserHive, ARecordThatNamesNoAccountIsTheReadingProcesssOwn) {
  // A journal written before accounts were named (no version line: version 1).
  LoadHive(kAdmin);
  TJournalChange change;
  change.Kind = TJournalKind::Value;
  change.Run = 1;
  change.Seq = 1;
  change.Root = TRegistryRoot::CurrentUser;
  change.View = RegAccess::Wow64_64Key;
  change.Path = L"SOFTWARE\\Microsoft\\InputPersonalization";
  change.Name = L"RestrictImplicitInkCollection";
  change.After = TRegValue{RegType::Dword, EncodeRegDword(1)};
  FStore.File(TChangeJournal::kRunsFile) =
      FormatJournalRun({1, "2026-01-01T00:00:00Z", "stillmark-cli", "MACHINE\\admin", "fix"}) +
      "\n" + FormatJournalChange(change) + "\n";
  for (const auto& sid : {kAdmin, kAlice}) {
    FMachine.Reg().PutDword(TRegistryRoot::Users, UsersPath(sid, change.Path), TRegView::Reg64,
                            change.Name, 1);
  }
  Start(kAdmin, kAlice);
  ASSERT_EQ(Run({L"undo"}), CliExit::Done) << FHost.Err << FHost.Out;
  EXPECT_FALSE(FMachine.Reg().Get(TRegistryRoot::Users, UsersPath(kAdmin, change.Path),
                                  TRegView::Reg64, change.Name));
  EXPECT_TRUE(FMachine.Reg().Get(TRegistryRoot::Users, UsersPath(kAlice, change.Path),
                                 TRegView::Reg64, change.Name));
}

TEST_F(UserHive, UserOptionChoosesTheAccountAndRefusesWhatItCannotUse) {
  const std::wstring unloaded = L"S-1-5-21-1004336348-1177238915-682003330-1003";
  const struct {
    const char* Name;
    std::vector<std::wstring> Args;
    int Exit;
    std::wstring Written;  // empty: nothing written
    const char* Says;
  } cases[] = {
      {"the process's own", {L"--user", L"current"}, CliExit::Done, kAdmin, ""},
      {"the user at the screen", {L"--user", L"interactive"}, CliExit::Done, kAlice, ""},
      {"an account by its SID", {L"--user", kCarol}, CliExit::Done, kCarol, ""},
      {"an account that is not signed in",
       {L"--user", unloaded},
       CliExit::SomeFailed,
       L"",
       "is not loaded"},
      {"not a SID", {L"--user", L"S-1-5-21-x"}, CliExit::BadUsage, L"", "is not a SID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& sid : {kAdmin, kAlice, kCarol}) LoadHive(sid);
    Start(kAdmin, kAlice);
    std::vector<std::wstring> args = {L"fix", L"--all"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    EXPECT_EQ(Run(args), c.Exit) << FHost.Err;
    EXPECT_NE(FHost.Err.find(c.Says), std::string::npos) << FHost.Err;
    EXPECT_FALSE(FMachine.Reg().HasHive(unloaded));
    ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
      for (const auto& sid : {kAdmin, kAlice, kCarol}) {
        EXPECT_EQ(UserValue(FMachine, sid, patch, view).has_value(), sid == c.Written);
      }
    });
    if (c.Exit == CliExit::Done) {
      ASSERT_EQ(Run({L"undo"}), CliExit::Done) << FHost.Err;
    }
  }

  // No one signed in: "interactive" has no account to go to.
  Start(kAdmin, L"");
  EXPECT_EQ(Run({L"list", L"--user", L"interactive"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("no one is signed in"), std::string::npos) << FHost.Err;
}

TEST_F(UserHive, ExportNamesTheAccountsHiveWhenOneIsChosen) {
  Start(kAdmin, kAlice);
  const struct {
    std::vector<std::wstring> User;
    std::wstring Root;
  } cases[] = {
      {{}, L"[HKEY_CURRENT_USER\\"},
      {{L"--user", L"current"}, L"[HKEY_CURRENT_USER\\"},
      {{L"--user", L"interactive"}, L"[HKEY_USERS\\" + kAlice + L"\\"},
      {{L"--user", kAdmin}, L"[HKEY_USERS\\" + kAdmin + L"\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Root));
    std::vector<std::wstring> args = {L"export", L"--format", L"reg", L"--all"};
    args.insert(args.end(), c.User.begin(), c.User.end());
    FHost.Document.clear();
    ASSERT_EQ(Run(args), CliExit::Done) << FHost.Err;
    std::wstring text;
    for (size_t i = 2; i + 1 < FHost.Document.size(); i += 2) {
      text += static_cast<wchar_t>(FHost.Document[i] | (FHost.Document[i + 1] << 8));
    }
    EXPECT_NE(text.find(c.Root + L"SOFTWARE\\Microsoft\\InputPersonalization]"),
              std::wstring::npos);
    EXPECT_NE(text.find(L"[HKEY_LOCAL_MACHINE\\"), std::wstring::npos);
  }
}

TEST(UserHiveRegistry, KeysOfAnAccountWhoseHiveIsNotLoadedCannotBeMade) {
  TMemoryMachine machine;
  machine.SetSessionUsers({kAdmin, kAlice});
  TRegKey key;
  EXPECT_EQ(CreateRegKey(machine.Registry(), TRegistryRoot::Users,
                         UsersPath(kCarol, L"SOFTWARE\\Stillmark"),
                         RegAccess::AllAccess | RegAccess::Wow64_64Key, key),
            WinError::AccessDenied);
  EXPECT_FALSE(machine.Reg().HasHive(kCarol));
  // The program's own settings stay with the account that runs it.
  EXPECT_EQ(CreateRegKey(machine.SettingsRegistry(), TRegistryRoot::CurrentUser,
                         L"SOFTWARE\\Corvane\\Stillmark",
                         RegAccess::AllAccess | RegAccess::Wow64_64Key, key),
            WinError::Success);
  EXPECT_TRUE(machine.Reg().HasKey(
      TRegistryRoot::Users, UsersPath(kAdmin, L"SOFTWARE\\Corvane\\Stillmark"), TRegView::Reg64));
}

// A machine with four accounts for the runs for every user: Alice signed in at the screen, Bob
// not signed in (his hive is a file), Carol's hive in use by another process, Dave's profile
// folder on another drive; SYSTEM's profile, and the default profile accounts made later start
// from.
class AllUsers : public UserHive {
 protected:
  const std::wstring kBob = L"S-1-5-21-1004336348-1177238915-682003330-1003";
  const std::wstring kDave = L"S-1-5-21-1004336348-1177238915-682003330-1004";
  const std::wstring kGone = L"S-1-5-21-1004336348-1177238915-682003330-1005";
  const std::wstring kBobFile = L"C:\\Users\\bob\\NTUSER.DAT";
  const std::wstring kCarolFile = L"C:\\Users\\carol\\NTUSER.DAT";
  const std::wstring kDefaultFile = L"C:\\Users\\Default\\NTUSER.DAT";

  void SetUp() override {
    LoadHive(kAlice);
    TProfileListing listing;
    listing.ProfilesDirectory = L"C:\\Users";
    listing.DefaultProfile = L"C:\\Users\\Default";
    listing.Profiles = {
        {L"S-1-5-18", L"C:\\Windows\\system32\\config\\systemprofile", true},
        {kAlice, L"C:\\Users\\alice", true},
        {kBob, L"C:\\Users\\bob", true},
        {kCarol, L"C:\\Users\\carol", true},
        {kDave, L"D:\\Profiles\\dave", true},
        {kGone, L"C:\\Users\\gone", false},  // a profile whose folder was deleted
    };
    TMemoryUserProfiles& profiles = FMachine.Profiles();
    profiles.SetListing(listing);
    profiles.SetAccountName(kAlice, L"PC\\alice");
    profiles.SetAccountName(kBob, L"PC\\bob");
    for (const auto& file : {kBobFile, kCarolFile, kDefaultFile}) FMachine.Reg().PutHiveFile(file);
    profiles.FailLoad(kCarolFile, WinError::SharingViolation);
  }

  // Each per-user value where a hive keeps it: a loaded account's under HKEY_USERS, a file's in
  // the file.
  std::optional<TRegValue> FileValue(const std::wstring& file, const TRegistryPatch& patch) {
    return FMachine.Reg().GetInHiveFile(file, patch.RelativeKeyPath(), patch.ValueName());
  }
};

TEST_F(AllUsers, FixReachesEveryProfileAndTheDefaultAndTellsWhoItCouldNotReach) {
  Start(L"S-1-5-18", kAlice);
  EXPECT_EQ(Run({L"fix", L"--all", L"--user", L"all"}), CliExit::SomeFailed) << FHost.Err;
  ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
    EXPECT_EQ(UserValue(FMachine, kAlice, patch, view), patch.ValueFor(pmPatch));
    EXPECT_FALSE(UserValue(FMachine, L"S-1-5-18", patch, view));
    if (view != TRegView::Reg64) return;  // a hive file has one tree for both views
    EXPECT_EQ(FileValue(kBobFile, patch), patch.ValueFor(pmPatch));
    EXPECT_EQ(FileValue(kDefaultFile, patch), patch.ValueFor(pmPatch));
    EXPECT_FALSE(FileValue(kCarolFile, patch));
  });
  // Every hive loaded for the run is gone again, and none was loaded under an account's name.
  EXPECT_TRUE(FMachine.Reg().LoadedHiveKeys().empty());
  EXPECT_EQ(FMachine.Profiles().Loads(), 2u);
  for (const auto& sid : {kBob, kCarol, kDave, kGone}) EXPECT_FALSE(FMachine.Reg().HasHive(sid));

  // The report names each account with its values; those not reached are told, and why.
  const std::string& out = FHost.Out;
  for (const std::string& words :
       {"Per-user values of PC\\alice (" + ToUtf8(kAlice) + "):",
        "Per-user values of PC\\bob (" + ToUtf8(kBob) + "):",
        std::string("Per-user values of the default profile (C:\\Users\\Default\\NTUSER.DAT):")}) {
    EXPECT_NE(out.find(words), std::string::npos) << words << "\n" << out;
  }
  EXPECT_EQ(out.find(ToUtf8(kGone)), std::string::npos);
  EXPECT_EQ(out.find("S-1-5-18"), std::string::npos);
  for (const auto& [sid, why] : {std::pair{kCarol, "could not be loaded"},
                                 std::pair{kDave, "outside the profiles folder C:\\Users"}}) {
    const std::string line = "the per-user values of " + ToUtf8(sid) + " (no account name)";
    EXPECT_NE(FHost.Err.find(line), std::string::npos) << FHost.Err;
    EXPECT_NE(FHost.Err.find(why), std::string::npos) << FHost.Err;
  }

  // A second run finds every reached account's values in place and says so for each.
  ASSERT_EQ(Run({L"fix", L"--all", L"--user", L"all", L"--dry-run", L"--json"}),
            CliExit::SomeFailed);
  std::string error;
  const auto json = ParseJson(FHost.Out, &error);
  ASSERT_TRUE(json) << error << FHost.Out;
  EXPECT_EQ((*json)["machine"]["summary"]["would-change"].Number(), 0);
  std::map<std::string, std::string> hives;
  for (const auto& user : (*json)["users"].Array()) {
    const std::string who = user["sid"].IsNull() ? "default" : user["sid"].String();
    hives[who] = user["hive"].String();
    if (user.Has("error")) {
      EXPECT_FALSE(user.Has("report")) << who;
      continue;
    }
    EXPECT_EQ(user["report"]["summary"]["would-change"].Number(), 0) << who;
    EXPECT_GT(user["report"]["results"].Array().size(), 0u) << who;
  }
  const std::map<std::string, std::string> expected = {{ToUtf8(kAlice), "signed-in"},
                                                       {ToUtf8(kBob), "profile-folder"},
                                                       {ToUtf8(kCarol), "profile-folder"},
                                                       {ToUtf8(kDave), "not-followed"},
                                                       {"default", "default-profile"}};
  EXPECT_EQ(hives, expected);
  EXPECT_EQ((*json)["users"].Array()[0]["name"].String(), "PC\\alice");
  EXPECT_TRUE(FMachine.Reg().LoadedHiveKeys().empty());
}

TEST_F(AllUsers, ListAndExplainNameEachAccountAndTheMachinesProbesComeOnce) {
  Start(L"S-1-5-18", kAlice);
  for (const std::wstring command : {L"list", L"explain"}) {
    SCOPED_TRACE(ToUtf8(command));
    std::vector<std::wstring> args = {command, L"--user", L"all"};
    if (command == L"explain") args.push_back(L"--all");
    EXPECT_EQ(Run(args), CliExit::SomeFailed) << FHost.Err;
    const std::string& out = FHost.Out;
    // A service is machine-wide: listed once, before the accounts.
    const size_t service = out.find("service/DiagTrack");
    ASSERT_NE(service, std::string::npos) << out;
    EXPECT_EQ(out.find("service/DiagTrack", service + 1), std::string::npos);
    EXPECT_LT(service, out.find("Per-user values of"));
    EXPECT_TRUE(FMachine.Reg().LoadedHiveKeys().empty());
  }
  // Without an administrator no hive can be loaded.
  FHost.Elevated = false;
  EXPECT_EQ(Run({L"list", L"--user", L"all"}), CliExit::NotElevated);
  FHost.Elevated = true;
}

TEST_F(AllUsers, UndoAsAnotherAccountPutsEachUsersValuesBackInItsOwnHive) {
  Start(L"S-1-5-18", kAlice);
  ASSERT_EQ(Run({L"fix", L"--all", L"--user", L"all"}), CliExit::SomeFailed) << FHost.Err;

  // Undo without --user all cannot reach the hives that are not loaded: those changes fail and
  // nothing is written where a hive should be.
  Start(kAdmin, kAdmin);
  EXPECT_EQ(Run({L"undo", L"--dry-run"}), CliExit::SomeFailed) << FHost.Out;
  EXPECT_FALSE(FMachine.Reg().HasHive(kBob));
  EXPECT_FALSE(FMachine.Reg().HasHive(kDefaultProfileUser));

  ASSERT_EQ(Run({L"undo", L"--user", L"all"}), CliExit::SomeFailed) << FHost.Err << FHost.Out;
  ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
    EXPECT_FALSE(UserValue(FMachine, kAlice, patch, view));
    EXPECT_FALSE(UserValue(FMachine, kAdmin, patch, view));
    if (view != TRegView::Reg64) return;
    EXPECT_FALSE(FileValue(kBobFile, patch));
    EXPECT_FALSE(FileValue(kDefaultFile, patch));
  });
  // Only Carol's and Dave's hives were not reached, and that is all that is said.
  EXPECT_NE(FHost.Err.find(ToUtf8(kCarol)), std::string::npos) << FHost.Err;
  EXPECT_NE(FHost.Err.find(ToUtf8(kDave)), std::string::npos) << FHost.Err;
  EXPECT_EQ(FHost.Out.find("FAILED"), std::string::npos) << FHost.Out;
  EXPECT_TRUE(FMachine.Reg().LoadedHiveKeys().empty());
}

// A report that cannot be written throws out of the run: the hives it loaded are unloaded all
// the same.
class TThrowingHost : public TTestCliHost {
 public:
  bool WriteOut(std::string_view, std::string&) override {
    throw std::runtime_error("standard output went away");
  }
};

TEST_F(AllUsers, HivesAreUnloadedWhenTheRunThrows) {
  Start(L"S-1-5-18", kAlice);
  TThrowingHost host;
  EXPECT_THROW(RunCli({L"fix", L"--all", L"--user", L"all"}, *FPlatform, host), std::runtime_error);
  EXPECT_EQ(FMachine.Profiles().Loads(), 2u);
  EXPECT_TRUE(FMachine.Reg().LoadedHiveKeys().empty());
  // The values were written before the report failed: Bob's are in his file.
  ForEachUserValue([&](const TRegistryPatch& patch, TRegView view) {
    if (view == TRegView::Reg64) {
      EXPECT_EQ(FileValue(kBobFile, patch), patch.ValueFor(pmPatch));
    }
  });
}

TEST_F(AllUsers, ExportWritesOneSectionPerAccount) {
  Start(L"S-1-5-18", kAlice);
  ASSERT_EQ(Run({L"export", L"--format", L"reg", L"--all", L"--user", L"all"}), CliExit::Done)
      << FHost.Err;
  std::wstring text;
  for (size_t i = 2; i + 1 < FHost.Document.size(); i += 2) {
    text += static_cast<wchar_t>(FHost.Document[i] | (FHost.Document[i + 1] << 8));
  }
  // Each account gets the same per-user keys.
  const std::wstring key = L"\\SOFTWARE\\Microsoft\\InputPersonalization]";
  const auto count = [&](const std::wstring& root) {
    size_t found = 0;
    for (size_t at = text.find(root + key); at != std::wstring::npos;
         at = text.find(root + key, at + 1)) {
      ++found;
    }
    return found;
  };
  const size_t alices = count(L"[HKEY_USERS\\" + kAlice);
  EXPECT_GT(alices, 0u);
  for (const auto& sid : {kBob, kCarol}) EXPECT_EQ(count(L"[HKEY_USERS\\" + sid), alices);
  EXPECT_EQ(text.find(L"HKEY_CURRENT_USER"), std::wstring::npos);
  EXPECT_EQ(text.find(L"[HKEY_USERS\\" + kDave), std::wstring::npos);
  EXPECT_NE(text.find(L"outside the profiles folder"), std::wstring::npos);
  EXPECT_NE(text.find(L"; ---- the default profile"), std::wstring::npos);
  // The machine's values come once, before the first account.
  const size_t machine = text.find(L"[HKEY_LOCAL_MACHINE\\");
  ASSERT_NE(machine, std::wstring::npos);
  EXPECT_LT(machine, text.find(L"[HKEY_USERS\\"));
  EXPECT_EQ(FMachine.Profiles().Loads(), 0u);
}

TEST(UserProfilePlan, WhichAccountsARunForEveryUserReachesAndHow) {
  const std::wstring alice = L"S-1-5-21-1-2-3-1001";
  TProfileListing listing;
  listing.ProfilesDirectory = L"C:\\Users";
  listing.DefaultProfile = L"C:\\Users\\Default";
  listing.Profiles = {{L"S-1-5-19", L"C:\\Windows\\ServiceProfiles\\LocalService", true},
                      {alice, L"", false},
                      {L"S-1-5-21-1-2-3-1002", L"C:\\Users\\bob", true},
                      {L"S-1-5-21-1-2-3-1002.bak", L"C:\\Users\\bob", true},
                      {L"S-1-5-21-1-2-3-1003", L"C:/USERS/carol/", true},
                      {L"S-1-5-21-1-2-3-1004", L"C:\\Users\\..\\Windows\\dave", true},
                      {L"S-1-5-21-1-2-3-1005", L"C:\\Users\\gone", false}};
  const auto targets =
      PlanUserTargets(listing, [&](const std::wstring& sid) { return sid == alice; });
  const struct {
    std::wstring User;
    std::wstring HiveFile;
    bool Problem;
  } expected[] = {
      {alice, L"", false},  // signed in: no folder needed
      {L"S-1-5-21-1-2-3-1002", L"C:\\Users\\bob\\NTUSER.DAT", false},
      {L"S-1-5-21-1-2-3-1003", L"C:\\USERS\\carol\\NTUSER.DAT", false},
      {L"S-1-5-21-1-2-3-1004", L"", true},
      {kDefaultProfileUser, L"C:\\Users\\Default\\NTUSER.DAT", false},
  };
  ASSERT_EQ(targets.size(), std::size(expected));
  for (size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(ToUtf8(expected[i].User));
    EXPECT_EQ(targets[i].User, expected[i].User);
    EXPECT_EQ(targets[i].HiveFile, expected[i].HiveFile);
    EXPECT_EQ(!targets[i].Problem.empty(), expected[i].Problem) << targets[i].Problem;
  }

  // Without a default profile, or with one elsewhere, the run says so.
  listing.Profiles.clear();
  for (const std::wstring place : {L"", L"\\\\server\\share\\Default"}) {
    listing.DefaultProfile = place;
    const auto alone = PlanUserTargets(listing, [](const std::wstring&) { return false; });
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(alone[0].HiveFile.empty());
    EXPECT_FALSE(alone[0].Problem.empty());
  }
}

TEST(UserProfilePlan, APathIsInsideTheProfilesFolderOnlyWhenItLeadsThere) {
  const struct {
    std::wstring Path;
    bool Inside;
  } cases[] = {
      {L"C:\\Users\\bob", true},       {L"c:/users/bob/", true},
      {L"C:\\Users\\bob\\deep", true}, {L"C:\\Users", false},
      {L"C:\\Users2\\bob", false},     {L"C:\\Users\\..\\Windows", false},
      {L"C:\\Users\\.\\bob", false},   {L"C:\\Users\\\\bob", false},
      {L"D:\\Users\\bob", false},      {L"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Path));
    EXPECT_EQ(PathInsideFolder(c.Path, L"C:\\Users\\"), c.Inside);
  }
}

TEST(UserHiveRegistry, TheDefaultProfileIsReachedOnlyThroughTheHiveLoadedForIt) {
  TMemoryMachine machine;
  machine.SetSessionUsers({kAdmin, kAdmin});
  machine.Reg().PutHiveFile(L"C:\\Users\\Default\\NTUSER.DAT");
  machine.SetUserHive(kDefaultProfileUser);
  TRegKey key;
  const uint32_t access = RegAccess::AllAccess | RegAccess::Wow64_64Key;
  EXPECT_EQ(
      CreateRegKey(machine.Registry(), TRegistryRoot::CurrentUser, L"SOFTWARE\\Test", access, key),
      WinError::FileNotFound);
  {
    TLoadedHives hives(machine);
    hives.Load(kDefaultProfileUser, L"C:\\Users\\Default\\NTUSER.DAT");
    ASSERT_EQ(CreateRegKey(machine.Registry(), TRegistryRoot::CurrentUser, L"SOFTWARE\\Test",
                           access, key),
              WinError::Success);
    const uint32_t one = 1;
    ASSERT_EQ(key.Set(L"Value", RegType::Dword,
                      std::span(reinterpret_cast<const uint8_t*>(&one), sizeof one)),
              WinError::Success);
    key.Reset();
  }
  EXPECT_TRUE(machine.Reg().LoadedHiveKeys().empty());
  EXPECT_TRUE(
      machine.Reg().GetInHiveFile(L"C:\\Users\\Default\\NTUSER.DAT", L"SOFTWARE\\Test", L"Value"));
  EXPECT_FALSE(machine.Reg().HasHive(kDefaultProfileUser));
}

}  // namespace
