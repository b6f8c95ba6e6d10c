// Stand-ins for the main window that hosts the views, and the program's faces registered as the
// main window registers them: what the tests that build views share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFonts.h"
#include "UiTestSupport.h"
#include "kit/KySettings.h"
#include "platform/OsError.h"
#include "platform/memory/MemoryRegistry.h"
#include "shell/MainViews.h"
#include "shell/UntFontManagerObject.h"
#include "workers/WorkerHost.h"

class TFakeHost : public IViewHost {
 public:
  TFakeHost() { FSettings.SetBundleName(L"Stillmark"); }
  void Browse(TMainView view) override { Browsed.push_back(view); }
  TKySettings& KySettings() override { return FSettings; }
  void SettingsNotSaved(const EOSError& error) override { NotSaved.push_back(error.what()); }

  std::vector<TMainView> Browsed;
  std::vector<std::string> NotSaved;
  TMemoryRegistry Registry;

 private:
  TKySettings FSettings{nullptr, &Registry};
};

class TFakeMainWindow : public IMainWindow, public IBusyDialog {
 public:
  bool Marquee() const override { return FMarquee; }
  void SetMarquee(bool AValue) override {
    FMarquee = AValue;
    Log.push_back(AValue ? "Marquee on" : "Marquee off");
  }
  IProbesView& FrameProbes() override { return *View; }
  IBusyDialog& BusyDialog() override { return *this; }
  void ShowProbeFailures(const TProbeFailures& AFailures) override {
    Log.push_back("ShowProbeFailures");
    Failures.insert(Failures.end(), AFailures.begin(), AFailures.end());
  }
  void ShowRestorePointOutcome(const TRestorePointOutcome&) override {}
  bool ConfirmUndo(const TUndoPreview&) override { return false; }
  void ShowUndoOutcome(const TUndoResult&) override {}
  TThread* Thread() const override { return FThread; }
  void SetThread(TThread* AThread) override { FThread = AThread; }

  IProbesView* View = nullptr;
  std::vector<std::string> Log;
  TProbeFailures Failures;

 private:
  bool FMarquee = false;
  TThread* FThread = nullptr;
};
