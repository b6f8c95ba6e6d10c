// The button's message hook: its own handling first, then the button's window procedure.
#pragma once

#include "kit/model/ButtonClicks.h"
#include "ui/WinControl.h"

class TKyCustomButton2;

class TKyButton2Wnd {
 public:
  explicit TKyButton2Wnd(TKyCustomButton2& owner);
  TKyButton2Wnd(const TKyButton2Wnd&) = delete;
  TKyButton2Wnd& operator=(const TKyButton2Wnd&) = delete;

  // The class library's mouse enter and leave notifications.
  void MouseEnter();
  void MouseLeave();

 private:
  void Handle(TMessage& message);

  TKyCustomButton2& FOwner;
  kit::TButtonClicks FClicks;
  TWindowProcHook FHook;
};
