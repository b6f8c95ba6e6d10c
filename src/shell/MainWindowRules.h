// The main window's decisions that need no window: which view comes first, what switching views
// does, where the busy dialog and the action menu go, which way the wheel scrolls.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "shell/MainViews.h"
#include "ui/model/UiTypes.h"
#include "workers/WorkerHost.h"

// Older systems get the Windows-version warning first, unless the user asked not to see it.
constexpr TMainView FirstView(bool AWindows10OrGreater, bool AWindows10Nag) {
  return AWindows10OrGreater || AWindows10Nag ? mvHome : mvWindows10;
}

// The view whose frame shows for a requested view; mvNone when no frame shows.
constexpr TMainView ShownFrame(TMainView AView) {
  switch (AView) {
    case mvWindows10:
    case mvHome:
    case mvAbout:
    case mvProbes:
      return AView;
    default:
      return mvNone;
  }
}

// What Browse does beyond hiding every frame and showing the new one.
struct TBrowseStep {
  bool Changed = false;      // nothing at all happens otherwise
  bool LeaveProbes = false;  // the probe view stops its enumeration and waits for it
  bool MenuButtonVisible = true;
  friend constexpr bool operator==(const TBrowseStep&, const TBrowseStep&) = default;
};

// AMenuButtonVisible: the menu button's visibility before the switch.
constexpr TBrowseStep BrowseStep(TMainView AFrom, TMainView ATo, bool AMenuButtonVisible) {
  if (AFrom == ATo) return {false, false, AMenuButtonVisible};
  bool menu = AMenuButtonVisible;
  if (AFrom == mvWindows10) menu = true;
  if (ATo == mvWindows10) menu = false;
  return {true, AFrom == mvProbes, menu};
}

// The top-left corner that centres a window of that outer size over the owner's outer bounds
// (integer halves, as the dialog has always been placed).
constexpr TPoint CentreOver(const TRect& AOwner, int AWidth, int AHeight) {
  return {AOwner.Left + AOwner.Width() / 2 - AWidth / 2,
          AOwner.Top + AOwner.Height() / 2 - AHeight / 2};
}

// The about text scrolls one line down for a negative wheel delta, one line up otherwise.
constexpr bool WheelScrollsDown(int ADelta) { return ADelta < 0; }

// The action menu opens right under the menu button, left edges aligned.
constexpr TPoint MenuPopupPoint(TPoint AButtonScreenTopLeft, int AButtonHeight) {
  return {AButtonScreenTopLeft.X, AButtonScreenTopLeft.Y + AButtonHeight};
}

// One line a failed probe for the list the user is shown at the end of a run: the probe and
// why; a run that was cut short has no probe.
inline std::vector<std::wstring> ProbeFailureLines(const TProbeFailures& AFailures) {
  std::vector<std::wstring> lines;
  lines.reserve(AFailures.size());
  for (const TProbeFailure& failure : AFailures) {
    const std::wstring reason = FromUtf8(failure.Reason);
    lines.push_back(failure.Probe.empty() ? Translation::_(L"The run stopped early: ") + reason
                                          : failure.Probe + L": " + reason);
  }
  return lines;
}

// What the user is told of an error nothing else caught: its own words (an EOSError names the
// subject, the call and the code), or that it had none.
inline std::wstring UncaughtErrorWords(const std::exception_ptr& AError) {
  try {
    if (AError) std::rethrow_exception(AError);
  } catch (const std::exception& error) {
    const std::wstring words = FromUtf8(error.what());
    if (!words.empty()) return words;
  } catch (...) {
  }
  return Translation::_(L"an error that gave no description");
}
