// The start page: the program's logo badge, what the program does, the colour legend of the
// probe states, a badge that opens the probes view and a bar that invites a rating.
#pragma once

#include "kit/KyButton2.h"
#include "kit/KyJustifyLabel.h"
#include "kit/KyLabel.h"
#include "kit/KyPanel2.h"
#include "kit/KyRoundedPanel.h"
#include "shell/MainViews.h"
#include "shell/ViewParts.h"
#include "ui/Form.h"

class TFrameHome : public TFrame {
 public:
  TFrameHome(TWinControl* AParent, IViewHost& AHost);

  // Lays the view out each time the main window shows it.
  void OnShow();
  void UpdateLayout();
  void btnTweakClick();

  // Opens the link pages; the shell's "open" unless replaced.
  TLinkOpener OpenLink = ShellLinkOpener();

  TPanel& pBottom;
  TKyPanel2& pCore;
  TKyButton2& btnSMK;
  TKyButton2& btnTweak;
  TKyRoundedPanel& pForm;
  TKyJustifyLabel& p1;
  TViewLegend Legend;
  TImage& ImgStars;
  TKyLabel& labelRate;

 protected:
  // FrameResize.
  void Resize() override;

 private:
  IViewHost& FHost;
};
