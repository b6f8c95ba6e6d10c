// The main window and the busy dialog on an in-memory machine: the first view, the busy state,
// the busy dialog's close button, the outcome boxes, and closing while a worker runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/memory/MemoryMachine.h"
#include "shell/UntLoading.h"
#include "shell/UntMain.h"
#include "ui/model/Thread.h"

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

  void Start() {
    FMain = std::make_unique<TFrmMain>();
    FMain->DoCreate();
    FLoading = std::make_unique<TFrmLoading>(*FMain);
    FMain->SetBusyDialog(FLoading.get());
    FMain->Show();
  }
  void WriteSetting(const wchar_t* name, bool value) {
    TKySettings settings(nullptr, &FMachine.Registry());
    settings.SetBundleName(L"Stillmark");
    settings.Write(name, value);
  }
  // Answers every box the window shows by closing it, and notes its title.
  void AnswerBoxes() {
    FMain->KyMessageBox.OnBoxShown = [this](TFrmKyMessageBox& box) {
      FBoxes.push_back(box.lTitle.Caption());
      PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
    };
  }

  TMemoryMachine FMachine;
  IPlatform* FPrevious = nullptr;
  std::unique_ptr<TFrmMain> FMain;
  std::unique_ptr<TFrmLoading> FLoading;
  std::vector<std::wstring> FBoxes;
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

}  // namespace
