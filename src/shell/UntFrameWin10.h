// Shown at start instead of the home page on systems older than Windows 10: a warning, four
// tokens that rate the older versions, the legend, and on Vista or later a bar with "Do not
// display this page again." and "Continue Anyway".
#pragma once

#include <functional>

#include "kit/KyButton2.h"
#include "kit/KyHeader.h"
#include "kit/KyJustifyLabel.h"
#include "kit/KyLabel.h"
#include "kit/KyPanel2.h"
#include "kit/KyRoundedPanel.h"
#include "shell/MainViews.h"
#include "shell/ViewParts.h"
#include "ui/Form.h"

// Declared, not included: the check box's enumeration and the tree's share the value name
// ctCheckBox, and the main window sees both.
class TKyCheckBox;

class TFrameWin10 : public TFrame {
 public:
  TFrameWin10(TWinControl* AParent, IViewHost& AHost);

  // Shows the bottom bar only from Vista on, then lays the view out.
  void OnShow();
  void UpdateLayout();
  void btnContinueClick();
  void cWin10Change();
  // The settings cannot be saved: the check box stays as it is.
  void DisableSettingChange();

  TLinkOpener OpenLink = ShellLinkOpener();
  // The system's answer; tests stand in for an older system.
  std::function<bool()> IsVistaOrGreater;

  TKyPanel2& pBottom;
  TShape& shapeBottom;
  TImage& ImgLogo;
  TKyRoundedPanel& pForm;
  TKyJustifyLabel& p1;
  TKyLabel& lHowToUpgrade;
  TKyHeader& tokenWinXP;
  TKyHeader& tokenWinVista;
  TKyHeader& tokenWin7;
  TKyHeader& tokenWin8;
  TViewLegend Legend;
  TKyCheckBox& cWin10;
  TKyButton2& btnContinue;

 protected:
  void Resize() override;

 private:
  IViewHost& FHost;
  // Set while the check box is put back after a refused write, so that it writes nothing.
  bool FRevertingCheck = false;
};
