// The busy dialog: a small borderless window with a spinning gauge over the centre of the main
// window while a worker runs; its close button stops a worker that registered itself.
#pragma once

#include "kit/KyButton2.h"
#include "kit/KyGauge.h"
#include "kit/KyPanel.h"
#include "kit/KyShadow.h"
#include "ui/Form.h"
#include "workers/WorkerHost.h"

class TFrmLoading : public TForm, public IBusyDialog {
 public:
  // AMainWindow: the window the dialog centres over and disables while it shows.
  explicit TFrmLoading(TForm& AMainWindow);
  ~TFrmLoading() override;

  TThread* Thread() const override { return FThread; }
  void SetThread(TThread* AThread) override { FThread = AThread; }

  void UpdateLayout();
  // Stops the registered worker and waits for it; the worker's last step hides the dialog.
  // Closing the dialog otherwise (Alt+F4, a close message) does the same: the dialog never goes
  // while its run goes on, and one that cannot be stopped keeps it.
  void btnCloseClick();

  TKyPanel& pBottom;
  TKyPanel& pCore;
  TKyGauge& MarqueeGauge;
  TKyButton2& btnClose;
  TKyShadow KyShadow;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void FormShow();
  void FormHide();

  TForm& FMainWindow;
  TThread* FThread = nullptr;
};
