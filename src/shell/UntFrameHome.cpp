#include "shell/UntFrameHome.h"

TFrameHome::TFrameHome(TWinControl* AParent, IViewHost& AHost) : TFrame(AParent), FHost(AHost) {}

void TFrameHome::OnShow() {}
