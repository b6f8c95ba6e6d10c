// Forms, the application loop, timers and the GUI thread's serving of worker steps.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "shell/UntCorvaneLib.h"
#include "threads/Thread.h"
#include "ui/Timer.h"

namespace {

TEST(Forms, ABorderlessFormIsCentredOnItsFirstShowAndKeepsItsMinimumSize) {
  auto form = MakeForm(590, 501);
  form->SetPosition(poScreenCenter);
  form->SetMinSize(590, 501);
  std::vector<std::string> events;
  form->OnShow = [&] { events.push_back("show"); };
  form->OnHide = [&] { events.push_back("hide"); };
  form->OnResize = [&] { events.push_back("resize"); };
  form->Show();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(form->Left(), screenWidth / 2 - 295);
  EXPECT_EQ(form->Top(), screenHeight / 2 - 501 / 2);
  EXPECT_EQ(form->ClientWidth(), 590) << "no border";
  EXPECT_EQ(GetWindowLongW(form->Handle(), GWL_STYLE) & WS_CAPTION, 0);

  MINMAXINFO info{};
  SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 590);
  EXPECT_EQ(info.ptMinTrackSize.y, 501);

  form->SetBounds(10, 10, 700, 600);
  form->Hide();
  form->Show();
  EXPECT_EQ(form->Left(), 10) << "placed by code after the first show";
  const std::vector<std::string> expected = {"show", "resize", "hide", "show"};
  EXPECT_EQ(events, expected);
}

TEST(Forms, AlphaBlendAndPopupParentReachTheWindow) {
  auto owner = MakeForm(200, 200);
  auto popup = MakeForm(100, 100);
  popup->SetPopupParent(owner.get());
  popup->SetAlphaBlend(true);
  popup->SetAlphaBlendValue(170);
  popup->Show();
  EXPECT_EQ(GetWindow(popup->Handle(), GW_OWNER), owner->Handle());
  EXPECT_TRUE(GetWindowLongW(popup->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(popup->Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 170);
  EXPECT_TRUE(flags & LWA_ALPHA);
}

TEST(Forms, AModalFormEndsItsLoopWithTheResultAndReenablesTheOthers) {
  auto main = MakeForm(300, 300);
  main->Show();
  auto dialog = MakeForm(100, 100);
  bool mainDisabledWhileModal = false;
  TTimer timer;
  timer.SetInterval(10);
  timer.OnTimer = [&] {
    mainDisabledWhileModal = !IsWindowEnabled(main->Handle());
    timer.SetEnabled(false);
    dialog->SetModalResult(mrOk);
  };
  timer.SetEnabled(true);
  std::vector<std::string> events;
  dialog->OnClose = [&](TCloseAction&) { events.push_back("close"); };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(mainDisabledWhileModal);
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_FALSE(dialog->Visible());
  EXPECT_EQ(events, std::vector<std::string>{"close"});

  // Closing the window ends the loop as a cancel.
  PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST(Forms, CloseAskedWithCaNoneKeepsTheFormUp) {
  auto main = MakeForm(100, 100);
  auto other = MakeForm(100, 100);
  other->Show();
  TCloseAction answer = caNone;
  other->OnClose = [&](TCloseAction& action) { action = answer; };
  other->Close();
  EXPECT_TRUE(other->Visible());
  answer = caHide;
  other->Close();
  EXPECT_FALSE(other->Visible());
}

TEST(Forms, MouseWheelReachesTheFormHandler) {
  auto form = MakeForm(100, 100);
  std::vector<int> deltas;
  form->OnMouseWheel = [&](TShiftState, int delta, TPoint, bool&) { deltas.push_back(delta); };
  SendMessageW(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(5, 5));
  SendMessageW(form->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(5, 5));
  EXPECT_EQ(deltas, (std::vector<int>{-120, 120}));
}

TEST(Application, MessageFilterDeactivationAndFontChange) {
  EnsureApplication();
  auto form = MakeForm(100, 100);
  int filtered = 0;
  int deactivated = 0;
  int fontChanges = 0;
  Application().OnMessage = [&](MSG& message, bool& handled) {
    if (message.message == WM_APP + 7) {
      ++filtered;
      handled = true;
    }
  };
  Application().OnDeactivate = [&] { ++deactivated; };
  Application().OnFontChange = [&] { ++fontChanges; };
  PostMessageW(form->Handle(), WM_APP + 7, 0, 0);
  Application().ProcessMessages();
  SendMessageW(form->Handle(), WM_ACTIVATEAPP, TRUE, 0);
  SendMessageW(form->Handle(), WM_ACTIVATEAPP, FALSE, 0);
  SendMessageW(Application().Handle(), WM_ACTIVATEAPP, FALSE, 0);
  SendMessageW(Application().Handle(), WM_FONTCHANGE, 0, 0);
  Application().OnMessage = nullptr;
  Application().OnDeactivate = nullptr;
  Application().OnFontChange = nullptr;
  EXPECT_EQ(filtered, 1);
  EXPECT_EQ(deactivated, 1) << "told once per change";
  EXPECT_EQ(fontChanges, 1);
}

TEST(Timers, FireOnTheGuiThreadUntilDisabled) {
  EnsureApplication();
  const DWORD guiThread = GetCurrentThreadId();
  TTimer timer;
  int ticks = 0;
  bool allOnGuiThread = true;
  timer.SetInterval(10);
  timer.OnTimer = [&] {
    allOnGuiThread = allOnGuiThread && GetCurrentThreadId() == guiThread;
    if (++ticks == 3) timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks == 3; }));
  EXPECT_TRUE(allOnGuiThread);
  EXPECT_FALSE(timer.Enabled());
}

// A worker like the enumeration: steps on the GUI thread until told to stop, then its last one.
class TStepper : public TThread {
 public:
  std::atomic<int> Steps{0};
  bool LastStepRan = false;
  DWORD LastStepThread = 0;

 protected:
  void Execute() override {
    while (!Terminated()) Synchronize([this] { ++Steps; });
    Synchronize([this] {
      LastStepRan = true;
      LastStepThread = GetCurrentThreadId();
    });
  }
};

TEST(Threads, TheMessageLoopServesHandedStepsAndTerminateAndWaitKeepsServingThem) {
  EnsureApplication();
  TStepper worker;
  worker.SetPriority(tpHighest);
  worker.Start();
  // The message loop runs the steps: the worker's wake posts to the message-only window.
  ASSERT_TRUE(PumpUntil([&] { return worker.Steps >= 3; }));
  EXPECT_EQ(worker.ExitCode(), ThreadStillActive);
  TerminateAndWait(&worker);
  EXPECT_TRUE(worker.LastStepRan);
  EXPECT_EQ(worker.LastStepThread, GetCurrentThreadId());
  EXPECT_EQ(worker.ExitCode(), 0u);
}

class TQuick : public TThread {
 protected:
  void Execute() override {}
};

TEST(Threads, TerminateAndWaitLeavesAnEndedThreadAlone) {
  EnsureApplication();
  TQuick worker;
  worker.Start();
  worker.WaitFor();
  TerminateAndWait(&worker);
  EXPECT_FALSE(worker.Terminated());
  TerminateAndWait(nullptr);
}

}  // namespace

namespace {

class TCreatedForm : public TForm {
 public:
  TCreatedForm() {
    SetBorderStyle(bsNone);
    OnCreate = [this] { Created = true; };
  }
  bool Created = false;
};

TEST(Application, CreateFormRunsOnCreateAndClosingTheMainFormEndsTheLoop) {
  EnsureApplication();
  auto& main = Application().CreateForm<TCreatedForm>();
  auto& second = Application().CreateForm<TCreatedForm>();
  EXPECT_TRUE(main.Created);
  EXPECT_EQ(Application().MainForm(), &main);
  EXPECT_TRUE(GetWindowLongW(main.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) << "taskbar button";
  EXPECT_EQ(GetWindow(second.Handle(), GW_OWNER), main.Handle());

  second.Show();
  second.Close();
  MSG quit;
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  main.Show();
  main.Close();
  // Taken out again, so that the tests after this one keep a running application.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  Application().DestroyForms();
  EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST(Forms, AFrameFillsItsParent) {
  auto form = MakeForm(300, 200);
  TWinControl& core = form->Own<TCustomControl>();
  core.SetAlign(alClient);
  TFrame& view = core.Own<TFrame>();
  EXPECT_EQ(view.BoundsRect(), TRect::Bounds(0, 0, 300, 200));
  form->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(view.BoundsRect(), TRect::Bounds(0, 0, 400, 250));
}

}  // namespace
