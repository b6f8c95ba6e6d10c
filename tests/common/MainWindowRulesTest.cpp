#include "shell/MainWindowRules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/OsError.h"

TEST(MainWindowRules, FirstViewIsTheWarningOnlyOnOlderSystemsWithoutTheUsersChoice) {
  struct Case {
    bool windows10, nag;
    TMainView expected;
  };
  for (const Case& c : {Case{true, false, mvHome}, Case{true, true, mvHome},
                        Case{false, true, mvHome}, Case{false, false, mvWindows10}}) {
    SCOPED_TRACE(std::to_string(c.windows10) + " " + std::to_string(c.nag));
    EXPECT_EQ(FirstView(c.windows10, c.nag), c.expected);
  }
}

TEST(MainWindowRules, BrowseLeavesAndShowsByTheViews) {
  struct Case {
    TMainView from, to;
    bool menuBefore;
    TBrowseStep expected;
    TMainView shown;
  };
  const Case cases[] = {
      // Asking for the view that shows does nothing: no second enumeration.
      {mvProbes, mvProbes, true, {false, false, true}, mvProbes},
      {mvWindows10, mvWindows10, false, {false, false, false}, mvWindows10},
      // The first choice from the state before any view.
      {mvNone, mvHome, true, {true, false, true}, mvHome},
      {mvNone, mvWindows10, true, {true, false, false}, mvWindows10},
      // "Continue Anyway" brings the menu button back.
      {mvWindows10, mvHome, false, {true, false, true}, mvHome},
      // Leaving the probe view stops its enumeration, whatever comes next.
      {mvProbes, mvHome, true, {true, true, true}, mvHome},
      {mvProbes, mvAbout, true, {true, true, true}, mvAbout},
      {mvHome, mvProbes, true, {true, false, true}, mvProbes},
      // Views without a frame leave every frame hidden.
      {mvHome, mvServices, true, {true, false, true}, mvNone},
      {mvAbout, mvMisc, true, {true, false, true}, mvNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    EXPECT_EQ(BrowseStep(c.from, c.to, c.menuBefore), c.expected);
    EXPECT_EQ(ShownFrame(c.to), c.shown);
  }
}

TEST(MainWindowRules, BusyDialogCentresOverTheWindowWhereverItIs) {
  struct Case {
    TRect owner;
    TPoint expected;
  };
  // The designed window (outer 590 x 501) and dialog (325 x 164), then moved, then maximised on
  // a 1920 x 1040 work area, then odd sizes where the halves round down.
  const Case cases[] = {
      {TRect::Bounds(0, 0, 590, 501), {133, 168}},
      {TRect::Bounds(-200, 50, 590, 501), {-67, 218}},
      {TRect::Bounds(0, 0, 1920, 1040), {798, 438}},
      {TRect::Bounds(10, 10, 591, 503), {143, 179}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner.Left) + "," + std::to_string(c.owner.Top));
    EXPECT_EQ(CentreOver(c.owner, 325, 164), c.expected);
  }
}

TEST(MainWindowRules, WheelAndMenuPlacement) {
  EXPECT_TRUE(WheelScrollsDown(-120));
  EXPECT_TRUE(WheelScrollsDown(-1));
  EXPECT_FALSE(WheelScrollsDown(0));
  EXPECT_FALSE(WheelScrollsDown(120));
  EXPECT_EQ(MenuPopupPoint({300, 200}, 41), (TPoint{300, 241}));
}

TEST(MainWindowRules, FailureLinesNameTheProbeAndTheReason) {
  const TProbeFailures failures{
      {L"Telemetry", "RegSetValueExW failed with 5 (Access is denied.)"},
      {L"\\Microsoft\\Windows\\Customer Experience", "the folder cannot be read"},
      {L"", "a step was refused"},
      {L"Caf\u00e9", "caf\xc3\xa9"},
  };
  const std::vector<std::wstring> expected{
      L"Telemetry: RegSetValueExW failed with 5 (Access is denied.)",
      L"\\Microsoft\\Windows\\Customer Experience: the folder cannot be read",
      L"The run stopped early: a step was refused",
      L"Caf\u00e9: caf\u00e9",
  };
  EXPECT_EQ(ProbeFailureLines(failures), expected);
}

TEST(MainWindowRules, AnUncaughtErrorIsToldInItsOwnWords) {
  const struct {
    std::exception_ptr Error;
    std::wstring Words;
  } cases[] = {
      {std::make_exception_ptr(
           EOSError("HKCU\\SOFTWARE\\Corvane\\Stillmark\\HIGH_CONTRAST", "RegSetValueExW", 1018)),
       L"HKCU\\SOFTWARE\\Corvane\\Stillmark\\HIGH_CONTRAST: RegSetValueExW failed with error 1018 "
       L"(Illegal operation attempted on a registry key that has been marked for deletion.)"},
      {std::make_exception_ptr(std::runtime_error("caf\xc3\xa9 closed")), L"caf\u00e9 closed"},
      {std::make_exception_ptr(std::runtime_error("")), L"an error that gave no description"},
      {std::make_exception_ptr(42), L"an error that gave no description"},
      {nullptr, L"an error that gave no description"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Words));
    EXPECT_EQ(UncaughtErrorWords(c.Error), c.Words);
  }
}
