// PLACEHOLDER: the view is being built; the main window creates and shows it through this shape.
#pragma once

#include "shell/MainViews.h"
#include "ui/Form.h"
#include "ui/VirtualStringTree.h"
#include "workers/WorkerHost.h"

class TImageList;

class TFrameProbes : public TFrame, public IProbesView {
 public:
  // AImages: the main window's Image16 (the roots' pictures are its images 0 to 2).
  TFrameProbes(TWinControl* AParent, IMainWindow& AMainWindow, TImageList& AImages);

  // Clears the tree and enumerates anew.
  void OnShow();
  // Stops a running enumeration and waits for it, serving its GUI-thread steps meanwhile.
  void OnHide();

  IMainWindow& MainWindow() override { return FMainWindow; }
  TVirtualTreeModel& VST() override;
  PVirtualNode RegistryNode() const override { return nullptr; }
  PVirtualNode TaskSchedulerNode() const override { return nullptr; }
  PVirtualNode ServicesNode() const override { return nullptr; }
  void FixCheckBoxes() override {}
  void RefreshProbes() override {}
  void RepaintTree() override {}

 private:
  IMainWindow& FMainWindow;
  TVirtualStringTree& FTree;
};
