#include "shell/UntFrameAbout.h"

TFrameAbout::TFrameAbout(TWinControl* AParent, IViewHost& AHost)
    : TFrame(AParent), sb(Own<TScrollBox>()), FHost(AHost) {}

void TFrameAbout::OnShow() {}
