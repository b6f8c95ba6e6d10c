// A panel that draws an anti-aliased rounded rectangle, optionally with a rounded border, at a
// constant opacity over its colour or over its parent's picture.
#pragma once

#include "kit/KyControl.h"
#include "kit/KyRoundedPanelClasses.h"

class TKyCustomRoundedPanel : public TKyControl {
 public:
  explicit TKyCustomRoundedPanel(TWinControl* parent = nullptr);

  const KyRoundedPanelClasses::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(const KyRoundedPanelClasses::TKyLookAndFeel& look) {
    SetAndRepaint(FLookAndFeel, look);
  }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on);
  // The colour of the square behind the rounded shape.
  TColor PanelColor() const { return FColor; }
  void SetPanelColor(TColor color);

 protected:
  void Paint() override;

 private:
  KyRoundedPanelClasses::TKyLookAndFeel FLookAndFeel;
  bool FTransparent = false;
  TColor FColor;
};

class TKyRoundedPanel : public TKyCustomRoundedPanel {
 public:
  using TKyCustomRoundedPanel::TKyCustomRoundedPanel;
};
