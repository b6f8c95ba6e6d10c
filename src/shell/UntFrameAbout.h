// The about view: a row of the author's and the maker's link badges around the portrait and the
// maker's logo, a separator, and below it the scrolling about text.
#pragma once

#include <memory>

#include "kit/KyButton2.h"
#include "kit/KyJustifyLabel.h"
#include "kit/KyPanel.h"
#include "kit/KyPanel2.h"
#include "shell/MainViews.h"
#include "shell/ViewParts.h"
#include "ui/Form.h"
#include "ui/ScrollBox.h"

class TFrameAbout : public TFrame {
 public:
  TFrameAbout(TWinControl* AParent, IViewHost& AHost);

  // Lays the view out for its first look each time the main window shows it.
  void OnShow();
  void UpdateLayout();

  TLinkOpener OpenLink = ShellLinkOpener();

  TKyPanel2& pCore;
  TKyPanel& pForm;
  TImage& ImgPortrait;
  TKyButton2& btnCorvane;
  TKyButton2& btnTwitter;
  TKyButton2& btnLinkedin;
  TKyButton2& btnCorvaneFacebook;
  TKyButton2& btnCorvaneLinkedin;
  TShape& sSep;
  // The scrolling about text; the main window sends it the mouse wheel. One scroll line is one
  // line of the text.
  TScrollBox& sb;
  TKyJustifyLabel& p1;

 protected:
  void Resize() override;

 private:
  IViewHost& FHost;
  std::unique_ptr<TWindowProcHook> FWheelHook;
};
