// The program's only top-level window: the drawn caption bar with the menu button, the four
// views shown one at a time, the busy state that darkens the window while a worker runs, and the
// action menu with its commands.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/KyBitmapPanel.h"
#include "kit/KyButton2.h"
#include "kit/KyCaptionBar2.h"
#include "kit/KyMessageBox.h"
#include "kit/KyPanel.h"
#include "kit/KyPopupMenu2.h"
#include "kit/KySettings.h"
#include "kit/KyShadow.h"
#include "platform/Translation.h"
#include "shell/MainViews.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/StdControls.h"
#include "ui/Timer.h"
#include "workers/WorkerHost.h"

class TFontManager;
class TFrameAbout;
class TFrameHome;
class TFrameProbes;
class TFrameWin10;
class TFrmLoading;
class TCreateRestorePoint;
class TUndoChanges;
struct TUndoBox;
enum class TUndoScope : uint8_t;

// Starts the program's file again and ends this process without cleaning up.
void RelaunchProgram();

class TFrmMain : public TForm, public IViewHost, public IMainWindow {
 public:
  TFrmMain();
  ~TFrmMain() override;

  // The busy dialog is made after this window (no view may start a worker before); none at the
  // end, once the workers have stopped.
  void SetBusyDialog(TFrmLoading* ADialog) { FLoading = ADialog; }
  // Or made by AMake when the first busy state needs it: a start makes no busy dialog.
  void SetBusyDialogMaker(std::function<TFrmLoading&()> AMake) { FMakeLoading = std::move(AMake); }
  // Whether the program's changes are recorded in the change journal; when not, why (the item
  // "Undo Last Changes" is then disabled). Notices: what opening the journal found (a damaged
  // file kept aside). Both are told once, in a box, when the window first shows.
  void SetChangeJournal(bool ARecording, std::string AProblem, std::vector<std::string> ANotices);

  void Browse(TMainView AView) override;
  TMainView MainView() const { return FMainView; }
  TKySettings& KySettings() override { return FKySettings; }
  void SettingsNotSaved(const EOSError& AError) override;

  bool Marquee() const override;
  void SetMarquee(bool AValue) override;
  IProbesView& FrameProbes() override;
  IBusyDialog& BusyDialog() override;
  void ShowProbeFailures(const TProbeFailures& AFailures) override;
  void ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) override;
  bool ConfirmUndo(const TUndoPreview& APreview) override;
  void ShowUndoOutcome(const TUndoResult& AResult) override;
  bool ConfirmDriftFix(const TDriftOffer& AOffer) override;

  // Stops every running worker and waits for it, serving its steps meanwhile; from now on the
  // outcomes of runs are no longer shown. The window calls it when it closes and when the
  // Windows session ends; the program calls it again before the windows are freed.
  void StopWorkers();
  // The boundary's report of an error nothing else caught: the run in progress is stopped as
  // closing the window would stop it, and the user is told in an error box.
  void ReportUncaughtError(const std::exception_ptr& AError);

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
  TMenuItem* UndoLastChanges1 = nullptr;
  TMenuItem* RestoreOriginalSettings1 = nullptr;
  TMenuItem* KeepSettings1 = nullptr;
  TMenuItem* HighContrastColors1 = nullptr;
  TMenuItem* About1 = nullptr;

  // Menu commands (public: tests drive them).
  void btnMenuClick();
  void Home1Click();
  void Privacy1Click();
  void CreateRestorePoint1Click();
  void UndoLastChanges1Click();
  void RestoreOriginalSettings1Click();
  void StartUndo(TUndoScope AScope);
  void KeepSettings1Click();
  void HighContrastColors1Click();
  void About1Click();

  // Starts a new instance of the program and ends this process at once (the reload that
  // "High Contrast Colors" asks for); tests put a recorder in its place.
  std::function<void()> Relaunch = RelaunchProgram;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void DesignControls();
  void DesignMenu();
  // The pictures the window draws, at the program's scale; again when it changes.
  void LoadPictures();
  // The menu's and the tree's images and the menu's marks, made when the menu or the probes
  // view is first shown: a start draws none of them.
  TImageList& MenuPictures();
  void LoadMenuPictures();
  void FormCreate();
  void LoadFonts();
  // The views, each made at its first showing: a start makes only the one it shows.
  TFrameProbes& ProbesView();
  TFrameAbout& AboutView();
  TFrameHome& HomeView();
  TFrameWin10& Windows10View();
  void FormShow();
  void FormHide();
  void FormClose(TCloseAction& AAction);
  void FormMouseWheel(int AWheelDelta);
  // What the user is told once the window is on the screen: the journal and the settings.
  void ShowStartNotices();
  void ShowJournalNotice();
  // Stops the runs without ending the showing of their outcomes.
  void StopRuns();
  // True when the user answered a question box with yes.
  bool ShowUndoBox(const TUndoBox& ABox);
  bool ShowUndoBox(const TUndoBox& ABox, const std::wstring& ATitle);

  bool FFirstShow = true;
  bool FMenuPicturesLoaded = false;
  // The shadow is made once the window has painted: it fades in from nothing anyway, and the
  // window is on the screen sooner for not waiting for it.
  TTimer ShadowAfterPaint;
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
  // The undo agreed to last; freed only once ended, like the restore point.
  std::unique_ptr<TUndoChanges> FUndo;
  // The words that name the run being undone, for its outcome.
  std::wstring FUndoRunWords;
  std::wstring FUndoTitle{Translation::N_(L"Undo Last Changes")};
  bool FRecording = false;
  std::string FJournalProblem;
  std::vector<std::string> FJournalNotices;
  TFrmLoading* FLoading = nullptr;
  std::function<TFrmLoading&()> FMakeLoading;
  // The busy dialog, made now when it is still to be made.
  TFrmLoading* MadeBusyDialog();
  bool FStopping = false;
  // Said once: the settings cannot be saved.
  bool FSettingsNotSavedTold = false;
  // The settings cannot be saved: told to the Windows-version view also when it is made later.
  bool FSettingsNotSaved = false;
};
