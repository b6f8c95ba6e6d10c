// The kit's demonstration form: every kit control on one form, for screenshots. Each part of
// the kit adds its controls from its own source file.
#pragma once

#include <memory>

#include "kit/KyMessageBox.h"
#include "kit/KyPopupMenu2.h"
#include "kit/model/KyScale.h"
#include "ui/Form.h"
#include "ui/Timer.h"

class TKyShadow;

// Places a control at a box designed at 96 dpi, in device pixels at the program's scale, as the
// program's views place theirs.
inline void Place(TControl& control, int left, int top, int width, int height) {
  control.SetBoundsRect(kit::KyScaleRect(left, top, width, height));
}

struct TKitDemo {
  TForm& Form;
  TKyShadow& Shadow;
};

// The caption bar, buttons, badge and textured panel; returns the y below what it placed.
int AddChromeControls(TKitDemo& demo);

// The panels, labels, gauges, check boxes and header below top; returns the y below them.
int AddKitControls(TKitDemo& demo, int top);

// The kit's own windows beside the form once it shows: a message box and, below it, the popup
// menu opened. They live as long as what this returns.
struct TKitDemoWindows {
  // The box centres itself over its parent: this one is never shown and only says where.
  TForm Place;
  TKyMessageBox Box;
  TKyPopupMenu2 Menu;
  TTimer Start;
  TTimer OpenMenu;
};
std::unique_ptr<TKitDemoWindows> ShowKitWindows(TKitDemo& demo);
