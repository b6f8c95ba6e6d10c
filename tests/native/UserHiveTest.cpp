// Per-user values land in the hive of the person at the screen, not in that of the account the
// process runs as; the journal names the account of each per-user change, so that undo puts each
// account's values back whoever runs it.
#include <gtest/gtest.h>

#include "CliTestHost.h"
#include "cli/CliCatalogue.h"
#include "platform/JournalingPlatform.h"
#include "platform/UserHive.h"
#include "platform/memory/MemoryJournalStore.h"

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

}  // namespace
