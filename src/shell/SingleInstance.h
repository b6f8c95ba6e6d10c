// One running copy per user session: two copies would patch the same settings against each
// other. A second start brings the running window to the front and ends; a restart (the
// high-contrast reload) starts the new copy just before the old one ends, so the new copy
// first gives the old one a moment to go.
#pragma once

#include <windows.h>

#include "platform/win32/Win32Handles.h"

class TSingleInstance {
 public:
  // Claims the session's instance, waiting up to AWaitMilliseconds for a running copy to end.
  explicit TSingleInstance(DWORD AWaitMilliseconds);
  // True when this process is the instance; false when another copy runs.
  bool Owned() const { return FOwned; }
  // Brings the other copy's main window to the front (restored when it was minimised).
  static void ActivateOther();

 private:
  TKernelHandle FMutex;
  bool FOwned = false;
};
