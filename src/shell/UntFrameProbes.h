// The probes view: the tree of every probe under three roots (registry, task scheduler,
// services), coloured by state, with a tri-state check box per node, and the "Refresh",
// "Unfix All" and "Fix All" buttons below it. Showing the view lists the probes in a worker;
// the fix buttons and the check boxes (a probe's, or a root's for its whole group) start the apply
// worker with the probes to apply. One run at a time.
#pragma once

#include <chrono>
#include <memory>

#include "shell/MainViews.h"
#include "shell/Pictures.h"
#include "shell/model/ProbeTree.h"
#include "ui/Form.h"
#include "ui/VirtualStringTree.h"
#include "workers/UntPatchUnpatchThread.h"
#include "workers/WorkerHost.h"

class TImageList;
class TShape;
class TLabel;
class TKyPanel2;
class TKyButton2;
class TEnumProbes;
class TThread;

class TFrameProbes : public TFrame, public IProbesView {
 public:
  // AImages: the main window's Image16 (the roots' pictures are its images 0 to 2).
  TFrameProbes(TWinControl* AParent, IMainWindow& AMainWindow, TImageList& AImages);
  ~TFrameProbes() override;

  // Clears the tree and enumerates anew, then lays out.
  void OnShow();
  // Stops a running enumeration and waits for it, serving its GUI-thread steps meanwhile.
  void OnHide();
  // Stops every run of this view and waits for each, while the main window and its busy dialog
  // are still whole: a run's last step reaches both.
  void StopWorkers();

  // IProbesView: the listing's rows go into the tree under their roots.
  IMainWindow& MainWindow() override { return FMainWindow; }
  void BeginListing() override;
  TProbeRow AddProbe(const TListedProbe& AProbe) override;
  void ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) override;
  void EndListing() override;
  void ClearProbes() override;
  void ApplyEnded() override;
  void OfferDriftFix(const TDriftOffer& AOffer) override;
  // A run under way (an enumeration or a check box's apply) is stopped and waited for first.
  void RefreshProbes() override;
  void RepaintTree() override;
  // Once the original settings are back, listings leave what is missing missing: making it again
  // would undo what was just put back.
  void KeepMissingAbsent() { FCreateMissing = false; }

  TVirtualTreeModel& VST();
  PVirtualNode RegistryNode() const { return FRegistryNode; }
  PVirtualNode TaskSchedulerNode() const { return FTaskSchedulerNode; }
  PVirtualNode ServicesNode() const { return FServiceNode; }
  // Sets the roots' check states from their children without raising the check event.
  void FixCheckBoxes();

  // A worker of this view still runs: the buttons and the check boxes wait for it.
  bool Running() const;
  // How long a check box's apply may take before the busy state shows.
  std::chrono::milliseconds BusyAfter{300};

  TVirtualStringTree& Tree() { return FTree; }
  TKyButton2& RefreshButton() { return FBtnRefresh; }
  TKyButton2& RestoreButton() { return FBtnRestore; }
  TKyButton2& FixButton() { return FBtnFix; }
  TKyPanel2& BottomPanel() { return FPBottom; }
  // Whose per-user settings the program changes, shown only when that is not its own account.
  TLabel& UserLine() { return FUserLine; }

  void btnFixClick();
  void btnRestoreClick();
  void btnRefreshClick();

 protected:
  void Resize() override;

 private:
  void CreateRootNodes();
  void ShowUserLine();
  void UpdateLayout();
  void StartPatchUnpatch(TPatchMode AMode);
  void StartApply(std::unique_ptr<TPatchUnpatch>& AThread, TApplyOrder AOrder);
  // Frees a thread that has ended; the busy dialog forgets it first.
  template <typename T>
  void Release(std::unique_ptr<T>& AThread);
  void StyleButton(TKyButton2& AButton, const wchar_t* ACaption, const TPictureResource& AGlyph,
                   TColor APressed, int ABadgeBorder);

  // The tree's handlers.
  std::any VSTGetNodeDataSize();
  void VSTInitNode(PVirtualNode ANode);
  void VSTFreeNode(PVirtualNode ANode);
  void VSTGetText(PVirtualNode ANode, TColumnIndex AColumn, std::wstring& AText);
  void VSTGetHint(PVirtualNode ANode, TColumnIndex AColumn, std::wstring& AText);
  void VSTGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn, int& AIndex);
  void VSTPaintText(TCanvas& ACanvas, PVirtualNode ANode, TColumnIndex AColumn);
  void VSTBeforeCellPaint(TCanvas& ACanvas, PVirtualNode ANode, const TRect& ACellRect);
  void VSTChange();
  void VSTFocusChanged();
  void VSTHeaderDrawQueryElements(THeaderPaintElements& AElements);
  void VSTChecked(PVirtualNode ANode);

  IMainWindow& FMainWindow;
  TKyPanel2& FPBottom;
  TKyButton2& FBtnRefresh;
  TKyButton2& FBtnRestore;
  TKyButton2& FBtnFix;
  TShape& FShapeBottom;
  TLabel& FUserLine;
  TVirtualStringTree& FTree;
  // Owned here and freed only once ended (a later wait may still name them).
  std::unique_ptr<TEnumProbes> FEnumProbes;
  // Only the first listing after the program started looks for drift.
  bool FDriftLookedFor = false;
  bool FCreateMissing = true;
  // Fix All and Unfix All; the run of a check box, a root's or a probe's.
  std::unique_ptr<TPatchUnpatch> FPatchUnpatch;
  std::unique_ptr<TPatchUnpatch> FApplyRun;
  PVirtualNode FRegistryNode = nullptr;
  PVirtualNode FTaskSchedulerNode = nullptr;
  PVirtualNode FServiceNode = nullptr;
};
