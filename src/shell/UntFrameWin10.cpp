#include "shell/UntFrameWin10.h"

TFrameWin10::TFrameWin10(TWinControl* AParent, IViewHost& AHost) : TFrame(AParent), FHost(AHost) {}

void TFrameWin10::OnShow() {}
