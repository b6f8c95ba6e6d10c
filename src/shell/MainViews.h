// The views of the main window, and what a view may ask of the window that holds it.
#pragma once

#include <cstdint>

class EOSError;
class TKySettings;

// The ordinals are stored and compared: keep the order.
enum TMainView : uint8_t {
  mvWindows10,
  mvHome,
  mvNone,
  mvAbout,
  mvProbes,
  mvServices,
  mvFeatures,
  mvApplications,
  mvMisc
};

// The main window as its views see it; tests give the views a fake.
class IViewHost {
 public:
  virtual ~IViewHost() = default;
  // Shows another view; nothing when it is the one shown.
  virtual void Browse(TMainView AView) = 0;
  // The program's settings ("Stillmark" under the maker's per-user key).
  virtual TKySettings& KySettings() = 0;
  // A setting could not be written: the window tells the user once, and offers no more changes
  // of its settings.
  virtual void SettingsNotSaved(const EOSError& AError) = 0;
};
