#include "shell/UntFrameProbes.h"

TFrameProbes::TFrameProbes(TWinControl* AParent, IMainWindow& AMainWindow, TImageList&)
    : TFrame(AParent), FMainWindow(AMainWindow), FTree(Own<TVirtualStringTree>()) {}

TVirtualTreeModel& TFrameProbes::VST() { return FTree.Model(); }

void TFrameProbes::OnShow() {}

void TFrameProbes::OnHide() {}
