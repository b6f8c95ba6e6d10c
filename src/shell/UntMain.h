// The program's only top-level window: the drawn caption bar with the menu button, the four
// views shown one at a time, the busy state that darkens the window while a worker runs, and the
// action menu with its commands.
#pragma once

#include <memory>

#include "kit/KyBitmapPanel.h"
#include "kit/KyButton2.h"
#include "kit/KyCaptionBar2.h"
#include "kit/KyMessageBox.h"
#include "kit/KyPanel.h"
#include "kit/KyPopupMenu2.h"
#include "kit/KySettings.h"
#include "kit/KyShadow.h"
#include "shell/MainViews.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/StdControls.h"
#include "workers/WorkerHost.h"

class TFontManager;
class TFrameAbout;
class TFrameHome;
class TFrameProbes;
class TFrameWin10;
class TFrmLoading;
class TCreateRestorePoint;

class TFrmMain : public TForm, public IViewHost, public IMainWindow {
 public:
  TFrmMain();
  ~TFrmMain() override;

  // The busy dialog is made after this window (no view may start a worker before); none at the
  // end, once the workers have stopped.
  void SetBusyDialog(TFrmLoading* ADialog) { FLoading = ADialog; }

  void Browse(TMainView AView) override;
  TMainView MainView() const { return FMainView; }
  TKySettings& KySettings() override { return FKySettings; }

  bool Marquee() const override;
  void SetMarquee(bool AValue) override;
  IProbesView& FrameProbes() override;
  IBusyDialog& BusyDialog() override;
  void ShowProbeFailures(const TProbeFailures& AFailures) override;
  void ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) override;

  // Stops every running worker and waits for it, serving its steps meanwhile; from now on the
  // outcomes of runs are no longer shown. The window calls it when it closes and when the
  // Windows session ends; the program calls it again before the windows are freed.
  void StopWorkers();

  // Designed controls.
  TKyBitmapPanel& pOverlayWrapper;
  TKyPanel& pOverlay;
  TPanel& pCore;
  TKyCaptionBar2& NCA;
  TKyButton2& btnMenu;
  TKyShadow KyShadow;
  TImageList Image16;
  TKyPopupMenu2 popActions;
  TKyMessageBox KyMessageBox;
  TMenuItem* Home1 = nullptr;
  TMenuItem* Privacy1 = nullptr;
  TMenuItem* ExtraTools1 = nullptr;
  TMenuItem* Features1 = nullptr;
  TMenuItem* CreateRestorePoint1 = nullptr;
  TMenuItem* HighContrastColors1 = nullptr;
  TMenuItem* About1 = nullptr;

  // Menu commands (public: tests drive them).
  void btnMenuClick();
  void Home1Click();
  void Privacy1Click();
  void CreateRestorePoint1Click();
  void HighContrastColors1Click();
  void About1Click();

 protected:
  void WndProc(TMessage& message) override;

 private:
  void DesignControls();
  void DesignMenu();
  void FormCreate();
  void LoadFonts();
  void CreateFrames();
  void FormShow();
  void FormHide();
  void FormClose(TCloseAction& AAction);
  void FormMouseWheel(int AWheelDelta);

  bool FFirstShow = true;
  TMainView FMainView = mvNone;
  TKySettings FKySettings;
  std::unique_ptr<TFontManager> FFontManager;
  std::unique_ptr<TFrameProbes> FFrameProbes;
  std::unique_ptr<TFrameAbout> FFrameAbout;
  std::unique_ptr<TFrameHome> FFrameHome;
  std::unique_ptr<TFrameWin10> FFrameWindows10;
  // The last restore point asked for: nothing else holds the worker, and it must not be freed
  // while it runs.
  std::unique_ptr<TCreateRestorePoint> FRestorePoint;
  TFrmLoading* FLoading = nullptr;
  bool FStopping = false;
};
