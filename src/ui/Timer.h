// A timer that calls OnTimer on the GUI thread every Interval milliseconds while Enabled.
#pragma once

#include <windows.h>

#include <functional>

class TTimer {
 public:
  TTimer() = default;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  ~TTimer();

  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned milliseconds);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  std::function<void()> OnTimer;

 private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void Update();

  unsigned FInterval = 1000;
  bool FEnabled = false;
  UINT_PTR FId = 0;
};
