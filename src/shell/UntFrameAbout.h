// PLACEHOLDER: the view is being built; the main window creates and shows it through this shape.
#pragma once

#include "shell/MainViews.h"
#include "ui/Form.h"
#include "ui/ScrollBox.h"

class TFrameAbout : public TFrame {
 public:
  TFrameAbout(TWinControl* AParent, IViewHost& AHost);

  // Lays the view out for its first look each time the main window shows it.
  void OnShow();

  // The scrolling about text; the main window sends it the mouse wheel.
  TScrollBox& sb;

 private:
  IViewHost& FHost;
};
