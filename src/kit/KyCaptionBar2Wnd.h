// The caption bar's message hook: the bar's window procedure first, then the bar's handling.
#pragma once

#include "ui/WinControl.h"

class TKyCustomCaptionBar2;

class TKyCaptionBar2Wnd {
 public:
  explicit TKyCaptionBar2Wnd(TKyCustomCaptionBar2& owner);
  TKyCaptionBar2Wnd(const TKyCaptionBar2Wnd&) = delete;
  TKyCaptionBar2Wnd& operator=(const TKyCaptionBar2Wnd&) = delete;

 private:
  void Handle(TMessage& message);

  TKyCustomCaptionBar2& FOwner;
  TWindowProcHook FHook;
};
