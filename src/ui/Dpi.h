// The DPI Windows gives the program's windows. The program declares itself per-monitor aware, so
// a window's DPI is that of the monitor it is on; older systems (and Wine builds without the
// per-window call) give the system DPI.
#pragma once

#include <windows.h>

// The DPI of the monitor the window is on; the system DPI where the system cannot tell.
int WindowDpi(HWND window);
// The DPI of the primary monitor, which a window gets when it is made there.
int SystemDpi();
// A system metric (SM_CXVSCROLL...) at a DPI: what a window on a monitor of that DPI gets; the
// system DPI's where the system cannot tell.
int SystemMetricAtDpi(int index, int dpi);
