// The main window and the busy dialog on an in-memory machine: the first view, the busy state,
// the busy dialog's close button, the outcome boxes, and closing while a worker runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/JournaledMachine.h"
#include "SavePng.h"
#include "UiTestSupport.h"
#include "platform/TextConvert.h"
#include "platform/UserHive.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"
#include "shell/UntColors.h"
#include "shell/UntFrameProbes.h"
#include "shell/UntLoading.h"
#include "shell/UntMain.h"
#include "threads/Thread.h"
#include "ui/Timer.h"

namespace {

class ShellWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    FPrevious = SetCurrentPlatform(&FMachine);
  }
  void TearDown() override {
    Finish();
    SetCurrentPlatform(FPrevious);
  }

  // As the program ends: the workers stop while the dialog still exists, then the windows go.
  void Finish() {
    if (!FMain) return;
    FMain->StopWorkers();
    FMain->SetBusyDialog(nullptr);
    FLoading.reset();
    FMain.reset();
  }

  // Recording: what the program tells the window of its change journal before it shows.
  void Start(bool recording = true, std::string problem = {},
             std::vector<std::string> notices = {}) {
    FMain = std::make_unique<TFrmMain>();
    FMain->DoCreate();
    FLoading = std::make_unique<TFrmLoading>(*FMain);
    FMain->SetBusyDialog(FLoading.get());
    FMain->SetChangeJournal(recording, std::move(problem), std::move(notices));
    FMain->Show();
  }
  void WriteSetting(const wchar_t* name, bool value) {
    TKySettings settings(nullptr, &FMachine.Registry());
    settings.SetBundleName(L"Stillmark");
    settings.Write(name, value);
  }
  // Answers every box the window shows by closing it (or with its first button, Yes or OK),
  // and notes its title, its body and its list.
  void AnswerBoxes(bool firstButton = false) {
    FMain->KyMessageBox.OnBoxShown = [this, firstButton](TFrmKyMessageBox& box) {
      FBoxes.push_back(box.lTitle.Caption());
      FLists.emplace_back();
      // The list and the buttons are made as the box shows: answered from there.
      box.OnShow = [this, &box, firstButton, show = box.OnShow] {
        if (show) show();
        if (box.Body()) FBodies.push_back(box.Body()->Caption());
        FLists.back() = box.ListEntries();
        if (firstButton) {
          // Enter, as the box's key handler takes it, once its modal loop runs.
          static TFrmKyMessageBox* answering = nullptr;
          answering = &box;
          SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            if (answering) answering->Perform(WM_KEYDOWN, VK_RETURN, 0);
            answering = nullptr;
          });
        } else {
          PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
        }
      };
    };
  }

  TMemoryMachine FMachine;
  IPlatform* FPrevious = nullptr;
  std::unique_ptr<TFrmMain> FMain;
  std::unique_ptr<TFrmLoading> FLoading;
  std::vector<std::wstring> FBoxes;
  std::vector<std::wstring> FBodies;
  std::vector<std::vector<std::wstring>> FLists;
};

TEST_F(ShellWindow, FirstViewFollowsTheSystemAndTheUsersChoice) {
  struct Case {
    bool windows10, nag;
    TMainView view;
    bool menuButton;
  };
  for (const Case& c : {Case{true, false, mvHome, true}, Case{false, false, mvWindows10, false},
                        Case{false, true, mvHome, true}}) {
    SCOPED_TRACE(std::to_string(c.windows10) + " " + std::to_string(c.nag));
    FMachine.SetWindows10(c.windows10);
    WriteSetting(L"Windows10Nag", c.nag);
    Start();
    EXPECT_EQ(FMain->MainView(), c.view);
    EXPECT_EQ(FMain->btnMenu.Visible(), c.menuButton);
    EXPECT_EQ(FMain->MinWidth(), 590);
    EXPECT_EQ(FMain->MinHeight(), 501);
    // "Continue Anyway" brings the menu back.
    FMain->Browse(mvHome);
    EXPECT_TRUE(FMain->btnMenu.Visible());
    Finish();
  }
}

// An administrator typed a password over Alice's shoulder: the program runs as the administrator,
// and the per-user values it changes and shows are Alice's.
TEST_F(ShellWindow, FixAllWritesTheInteractiveUsersHiveOnlyAndTheProbesViewSaysWhose) {
  const std::wstring admin = L"S-1-5-21-1004336348-1177238915-682003330-500";
  const std::wstring alice = L"S-1-5-21-1004336348-1177238915-682003330-1001";
  FMachine.SetSessionUsers({admin, alice});
  FMachine.Profiles().SetAccountName(alice, L"ALICE-PC\\alice");
  CreateRules();
  Start();
  AnswerBoxes();
  FMain->Privacy1Click();
  auto& view = dynamic_cast<TFrameProbes&>(FMain->FrameProbes());
  ASSERT_TRUE(PumpUntil([&] { return !view.Running(); }));
  EXPECT_TRUE(view.UserLine().Visible());
  EXPECT_NE(view.UserLine().Caption().find(L"Per-user settings: ALICE-PC\\alice"),
            std::wstring::npos);
  // The line sits above the tree, which starts below it.
  EXPECT_EQ(view.UserLine().Top(), 0);
  EXPECT_GE(view.Tree().Top(), view.UserLine().Height());
  SavePng(PaintToBitmap(view), L"probes-interactive-user.png");

  view.btnFixClick();
  ASSERT_TRUE(PumpUntil([&] { return !view.Running() && !FMain->Marquee(); }));
  const auto hives = FMachine.Reg().Dump();
  size_t alices = 0;
  for (const auto& [key, values] : hives) {
    if (values.empty()) continue;
    if (key.rfind(UpperAscii(L"HKU\\" + alice + L"\\"), 0) == 0) alices += values.size();
    // The administrator's hive keeps only the program's own settings.
    if (key.rfind(UpperAscii(L"HKU\\" + admin + L"\\"), 0) == 0) {
      EXPECT_NE(key.find(L"\\SOFTWARE\\CORVANE"), std::wstring::npos) << ToUtf8(key);
    }
  }
  EXPECT_GT(alices, 10u);

  // The user's own process: no line.
  Finish();
  FMachine.SetSessionUsers({alice, alice});
  Start();
  FMain->Privacy1Click();
  auto& own = dynamic_cast<TFrameProbes&>(FMain->FrameProbes());
  ASSERT_TRUE(PumpUntil([&] { return !own.Running(); }));
  EXPECT_FALSE(own.UserLine().Visible());
  Finish();
  FreeRules();
}

TEST_F(ShellWindow, MenuCommandsSwitchViewsAndHiddenItemsStayHidden) {
  Start();
  FMain->Privacy1Click();
  EXPECT_EQ(FMain->MainView(), mvProbes);
  FMain->About1Click();
  EXPECT_EQ(FMain->MainView(), mvAbout);
  FMain->Home1Click();
  EXPECT_EQ(FMain->MainView(), mvHome);
  EXPECT_FALSE(FMain->ExtraTools1->Visible);
  EXPECT_FALSE(FMain->Features1->Visible);
  EXPECT_TRUE(FMain->HighContrastColors1->AutoCheck);
}

TEST_F(ShellWindow, BusyStateDarkensDisablesAndCentresTheDialogOnce) {
  Start();
  FMain->SetBounds(100, 50, 700, 600);
  std::atomic<int> shows = 0;
  FLoading->OnShow = [this, &shows, show = FLoading->OnShow] {
    ++shows;
    show();
  };
  FMain->SetMarquee(true);
  FMain->SetMarquee(true);
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(FMain->Marquee());
  EXPECT_FALSE(IsWindowEnabled(FMain->Handle())) << "the window ignores input while busy";
  EXPECT_TRUE(FMain->pOverlayWrapper.Visible());
  EXPECT_FALSE(FMain->pCore.Visible());
  EXPECT_EQ(FLoading->Left(), 100 + 350 - 325 / 2);
  EXPECT_EQ(FLoading->Top(), 50 + 300 - 164 / 2);
  EXPECT_FALSE(FLoading->btnClose.Visible()) << "no worker registered: nothing to stop";

  FMain->SetMarquee(false);
  EXPECT_FALSE(FMain->Marquee());
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
  EXPECT_TRUE(FMain->pCore.Visible());
  EXPECT_FALSE(FMain->pOverlayWrapper.Visible());
}

TEST_F(ShellWindow, TheLiveWindowComesBackWhenTheDialogWasClosedFromOutside) {
  Start();
  FMain->SetMarquee(true);
  // A close message sent to every window of the process reaches the dialog first.
  SendMessageW(FLoading->Handle(), WM_CLOSE, 0, 0);
  FMain->SetMarquee(false);
  EXPECT_TRUE(FMain->pCore.Visible());
  EXPECT_FALSE(FMain->pOverlayWrapper.Visible());
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
}

// A worker that registers itself, turns the busy state on, runs until stopped and turns it off,
// as the enumeration does; optionally it reports failures while still busy.
class TBusyWorker : public TThread {
 public:
  TBusyWorker(TFrmMain& AMain, bool AReport) : FMain(AMain), FReport(AReport) {}
  ~TBusyWorker() override {
    Terminate();
    WaitFor();
  }

 protected:
  void Execute() override {
    Synchronize([this] {
      FMain.BusyDialog().SetThread(this);
      FMain.SetMarquee(true);
    });
    if (FReport) Synchronize([this] { FMain.ShowProbeFailures({{L"Telemetry", "refused"}}); });
    while (!Terminated()) Sleep(5);
    Synchronize([this] { FMain.SetMarquee(false); });
  }

 private:
  TFrmMain& FMain;
  bool FReport;
};

TEST_F(ShellWindow, CloseButtonStopsTheRegisteredWorkerAndBringsTheWindowBack) {
  Start();
  TBusyWorker worker(*FMain, false);
  worker.Start();
  ASSERT_TRUE(PumpUntil([&] { return FMain->Marquee(); }));
  EXPECT_TRUE(FLoading->btnClose.Visible());
  FLoading->btnCloseClick();
  EXPECT_TRUE(worker.Finished());
  EXPECT_FALSE(FMain->Marquee());
  EXPECT_EQ(FLoading->Thread(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
  EXPECT_TRUE(FMain->pCore.Visible());
}

// Alt+F4 reaches the dialog as a close command: it stops the run as the close button does, and
// the dialog of a run that cannot be stopped stays, with the window darkened and disabled.
TEST_F(ShellWindow, ClosingTheBusyDialogByKeyStopsTheRunOrKeepsTheDialog) {
  Start();
  TBusyWorker worker(*FMain, false);
  worker.Start();
  ASSERT_TRUE(PumpUntil([&] { return FMain->Marquee(); }));
  SendMessageW(FLoading->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(worker.Finished()) << "the run goes on behind a hidden dialog";
  EXPECT_FALSE(FMain->Marquee());
  EXPECT_TRUE(FMain->pCore.Visible()) << "the window stays darkened";
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));

  // No worker registered (a restore point): nothing to stop, so the dialog stays.
  FMain->SetMarquee(true);
  SendMessageW(FLoading->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(FMain->Marquee());
  EXPECT_TRUE(IsWindowVisible(FLoading->Handle()));
  EXPECT_FALSE(IsWindowEnabled(FMain->Handle()));
  EXPECT_TRUE(FMain->pOverlayWrapper.Visible());
  FMain->SetMarquee(false);
  EXPECT_TRUE(FMain->pCore.Visible());
}

// An error that no handler caught, raised in a window procedure or a timer: the message is
// answered, the run in progress is stopped as closing would stop it, and one error box tells
// the error's own words; the window goes on.
TEST_F(ShellWindow, AnErrorNoHandlerCaughtStopsTheRunAndIsToldInAnErrorBox) {
  constexpr UINT kFail = WM_APP + 77;
  const struct {
    const char* Name;
    std::function<void(TFrmMain&)> Raise;
  } cases[] = {
      {"window procedure",
       [](TFrmMain& main) {
         TWndMethod previous = main.pCore.WindowProc;
         main.pCore.WindowProc = [previous](TMessage& message) {
           if (message.Msg == kFail) {
             throw EOSError("HKCU\\SOFTWARE\\Corvane\\Stillmark", "RegSetValueExW", 1018);
           }
           previous(message);
         };
         // Twice: the second error comes before the first is told, and is not told again.
         SendMessageW(main.pCore.Handle(), kFail, 0, 0);
         SendMessageW(main.pCore.Handle(), kFail, 0, 0);
       }},
      {"timer",
       [](TFrmMain&) {
         static TTimer timer;
         timer.SetInterval(10);
         timer.OnTimer = [] {
           timer.SetEnabled(false);
           throw std::runtime_error("marked for deletion");
         };
         timer.SetEnabled(true);
       }},
      {"message hook",
       [](TFrmMain& main) {
         Application().OnMessage = [](MSG& message, bool&) {
           if (message.message != kFail) return;
           Application().OnMessage = nullptr;
           throw std::runtime_error("marked for deletion");
         };
         PostMessageW(main.pCore.Handle(), kFail, 0, 0);
         // The filter runs in the application's loop, not in the test's pump.
         Application().ProcessMessages();
       }},
      {"application window",
       [](TFrmMain&) {
         Application().OnFontChange = [] {
           Application().OnFontChange = nullptr;
           throw std::runtime_error("marked for deletion");
         };
         PostMessageW(Application().Handle(), WM_FONTCHANGE, 0, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FBoxes.clear();
    FBodies.clear();
    Start();
    AnswerBoxes();
    PumpUntil([] { return false; }, 200);  // the start notices, none here
    TBusyWorker worker(*FMain, false);
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return FMain->Marquee(); }));
    c.Raise(*FMain);
    ASSERT_TRUE(PumpUntil([&] { return !FBoxes.empty(); }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(FBoxes, std::vector<std::wstring>{L"SOMETHING WENT WRONG"});
    ASSERT_EQ(FBodies.size(), 1u);
    EXPECT_NE(FBodies[0].find(L"marked for deletion"), std::wstring::npos) << ToUtf8(FBodies[0]);
    EXPECT_TRUE(worker.Finished()) << "the run was stopped";
    EXPECT_FALSE(FMain->Marquee());
    EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
    Finish();
  }
}

// The reload that "High Contrast Colors" asks for comes only once the run in progress has
// ended, as closing would end it: a process ended from under a worker leaves a value half
// written.
TEST_F(ShellWindow, HighContrastReloadsOnlyAfterTheRunInProgressHasStopped) {
  Start();
  AnswerBoxes(true);
  PumpUntil([] { return false; }, 200);
  TBusyWorker worker(*FMain, false);
  worker.Start();
  ASSERT_TRUE(PumpUntil([&] { return FMain->Marquee(); }));
  int relaunches = 0;
  bool workerEnded = false;
  FMain->Relaunch = [&] {
    ++relaunches;
    workerEnded = worker.Finished();
  };
  FMain->HighContrastColors1->Checked = !FMain->HighContrastColors1->Checked;
  FMain->HighContrastColors1Click();
  EXPECT_EQ(FBoxes, std::vector<std::wstring>{L"RELOAD PROGRAM"});
  EXPECT_EQ(relaunches, 1);
  EXPECT_TRUE(workerEnded) << "the process would end under a running worker";
}

// The settings key lets the user read but not write (its access list), or it was deleted while
// the program runs: what is stored is still used, the user is told once that the settings
// cannot be saved and why, and the items that would change them stay as the settings are.
TEST_F(ShellWindow, SettingsThatCannotBeSavedAreToldOnceAndTheirItemsStayAsTheyAre) {
  const std::wstring key = L"SOFTWARE\\Corvane\\Stillmark";
  constexpr auto CU = TRegistryRoot::CurrentUser;
  constexpr auto V64 = TRegView::Reg64;
  constexpr uint32_t kKeyDeleted = ERROR_KEY_DELETED;
  const struct {
    const char* Name;
    bool ReadOnly;  // else deleted after the start
    const wchar_t* Reason;
  } cases[] = {
      {"read-only key", true, L"Access is denied."},
      {"key deleted", false, L"marked for deletion"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FBoxes.clear();
    FBodies.clear();
    FMachine.Reg().ClearFaults();
    FMachine.Reg().PutDword(CU, key, V64, L"HIGH_CONTRAST", 1);
    if (c.ReadOnly) FMachine.Reg().FailOpen(CU, key, V64, WinError::AccessDenied, 0x2 /* set */);
    Start();
    AnswerBoxes();
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(FMain->HighContrastColors1->Checked) << "the stored setting is used";
    if (!c.ReadOnly) {
      EXPECT_TRUE(FBoxes.empty());
      EXPECT_TRUE(FMain->HighContrastColors1->Enabled);
      FMachine.Reg().FailWrite(CU, key, V64, kKeyDeleted);
      // As the menu does: the auto-check item is toggled, then its command runs. Twice: the
      // second failure is not told again.
      for (int i = 0; i < 2; ++i) {
        FMain->HighContrastColors1->Checked = !FMain->HighContrastColors1->Checked;
        FMain->HighContrastColors1Click();
        PumpUntil([] { return false; }, 300);
      }
    }
    EXPECT_EQ(FBoxes, std::vector<std::wstring>{L"SETTINGS CANNOT BE SAVED"})
        << "told once, and no reload is offered";
    ASSERT_EQ(FBodies.size(), 1u);
    EXPECT_NE(FBodies[0].find(c.Reason), std::wstring::npos) << ToUtf8(FBodies[0]);
    EXPECT_TRUE(FMain->HighContrastColors1->Checked) << "the mark shows what is kept";
    EXPECT_FALSE(FMain->HighContrastColors1->Enabled);
    EXPECT_EQ(FMachine.Reg().GetDword(CU, key, V64, L"HIGH_CONTRAST"), 1u);
    Finish();
  }
  FMachine.Reg().ClearFaults();
  LoadColors(false);  // the stored setting chose the high-contrast colours
}

TEST_F(ShellWindow, CloseButtonPressedWhileTheWorkersFailureBoxIsUpDoesNotHang) {
  Start();
  TBusyWorker worker(*FMain, true);
  FMain->KyMessageBox.OnBoxShown = [&](TFrmKyMessageBox& box) {
    FBoxes.push_back(box.lTitle.Caption());
    // The box runs inside the worker's own step: the stop must not wait for that step.
    FLoading->btnCloseClick();
    PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
  };
  worker.Start();
  ASSERT_TRUE(PumpUntil([&] { return worker.Finished(); }));
  ASSERT_EQ(FBoxes.size(), 1u);
  EXPECT_FALSE(FMain->Marquee());
}

TEST_F(ShellWindow, RestorePointOutcomeIsToldAndClosingWaitsForTheWorkerWithoutTelling) {
  Start();
  AnswerBoxes();
  FMachine.Restore().Fail("CreateRestorePoint", 0x80041002, "Not found");
  FMain->CreateRestorePoint1Click();
  ASSERT_TRUE(PumpUntil([&] { return FBoxes.size() == 1; }));
  EXPECT_FALSE(FMain->Marquee());

  // Closing while the next one is being made: the window waits for it, shows nothing more.
  std::atomic<bool> inside = false;
  FMachine.Restore().Fail("", 0);
  FMachine.Restore().SetOnCreate([&](const std::wstring&) {
    inside = true;
    Sleep(300);
  });
  FMain->CreateRestorePoint1Click();
  ASSERT_TRUE(PumpUntil([&] { return inside.load(); }));
  FMain->StopWorkers();
  EXPECT_EQ(FMachine.Restore().Points().size(), 1u) << "the running call was let finish";
  EXPECT_EQ(FBoxes.size(), 1u) << "no box once the window is closing";
}

TEST_F(ShellWindow, AJournalThatCannotBeKeptOrWasDamagedIsToldOnceAtTheFirstShow) {
  const struct {
    const char* Name;
    bool Recording;
    std::string Problem;
    std::vector<std::string> Notices;
    std::vector<std::wstring> Boxes;
  } cases[] = {
      {"recording", true, "", {}, {}},
      {"unsafe folder",
       false,
       "the change journal C:\\J is not safe to use",
       {},
       {L"CHANGES ARE NOT RECORDED"}},
      {"damaged", true, "", {"runs.log is damaged"}, {L"CHANGE JOURNAL DAMAGED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FBoxes.clear();
    Start(c.Recording, c.Problem, c.Notices);
    AnswerBoxes();
    if (!c.Boxes.empty()) {
      ASSERT_TRUE(PumpUntil([&] { return !FBoxes.empty(); }));
    }
    // Shown again, the window says nothing more.
    FMain->Hide();
    FMain->Show();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(FBoxes, c.Boxes);
    EXPECT_EQ(FMain->UndoLastChanges1->Enabled, c.Recording);
    Finish();
  }
}

// Undo Last Changes on the memory machine through the journal: the question lists what will be
// put back, Yes puts it back in the busy state and the outcome is told; the next time there is
// the undo itself to undo.
TEST_F(ShellWindow, UndoLastChangesAsksPutsBackAndTellsTheOutcome) {
  TJournaledMachine journaled(FMachine);
  TChangeJournal& journal = journaled.Journal;
  ASSERT_TRUE(journal.Open());
  SetCurrentPlatform(&journaled.Platform);
  CreateRules();
  // Every Windows has the hive's top keys; undo never removes those.
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().AddKey(TRegistryRoot::LocalMachine, L"SOFTWARE", view);
  }
  // The machine's keys: the window's own settings are not undone and not journalled.
  const auto machine = [&] {
    auto dump = FMachine.Reg().Dump();
    std::erase_if(dump, [](const auto& key) { return key.first.rfind(L"HKCU", 0) == 0; });
    return dump;
  };
  const auto before = machine();
  {
    const TJournalRunScope run(&journal, "Fix All");
    (*RegistryPatcherList)[0]->Apply(pmPatch);
  }
  ASSERT_NE(machine(), before);

  Start(true, "", {});
  AnswerBoxes(true);
  FMain->UndoLastChanges1Click();
  ASSERT_TRUE(PumpUntil([&] { return FBoxes.size() == 2 && !FMain->Marquee(); }))
      << FBoxes.size() << " boxes, busy " << FMain->Marquee() << " list "
      << (FLists.empty() || FLists[0].empty() ? "" : ToUtf8(FLists[0][0])) << " runs "
      << journal.ReadAll().Runs.size();
  EXPECT_EQ(FBoxes, (std::vector<std::wstring>{L"UNDO LAST CHANGES", L"UNDO LAST CHANGES"}));
  ASSERT_FALSE(FLists[0].empty()) << "the question lists what it puts back";
  EXPECT_NE(FLists[0][0].find(L": removed"), std::wstring::npos) << ToUtf8(FLists[0][0]);
  EXPECT_EQ(machine(), before) << "the values and keys the run made are gone";
  const std::vector<TJournalRun> runs = journal.ReadAll().Runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].Command, "Undo Last Changes");

  // Answered No: nothing changes.
  AnswerBoxes(false);
  FMain->UndoLastChanges1Click();
  ASSERT_TRUE(PumpUntil([&] { return FBoxes.size() == 3; }));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(FBoxes.size(), 3u);
  EXPECT_EQ(machine(), before);
  Finish();
  FreeRules();
}

}  // namespace
