// The kit's demonstration form: every kit control on one form, for screenshots. Each part of
// the kit adds its controls from its own source file.
#pragma once

#include "ui/Form.h"

class TKyShadow;

struct TKitDemo {
  TForm& Form;
  TKyShadow& Shadow;
};

// The caption bar, buttons, badge and textured panel; returns the y below what it placed.
int AddChromeControls(TKitDemo& demo);

// The panels, labels, gauges, check boxes and header below top; returns the y below them.
int AddKitControls(TKitDemo& demo, int top);
