// PLACEHOLDER: the view is being built; the main window creates and shows it through this shape.
#pragma once

#include "shell/MainViews.h"
#include "ui/Form.h"

class TFrameWin10 : public TFrame {
 public:
  TFrameWin10(TWinControl* AParent, IViewHost& AHost);

  // Lays the view out for its first look each time the main window shows it.
  void OnShow();

 private:
  IViewHost& FHost;
};
