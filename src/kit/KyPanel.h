// The kit's flat panel: background, borders (one for all sides or one per side), a centred
// caption, see-through and alpha-blended modes with an optional blurred backdrop, a fade when
// shown or hidden, and a click that counts only strictly inside the panel.
#pragma once

#include <memory>
#include <string>

#include "kit/KyColors.h"
#include "kit/KyControl.h"
#include "kit/model/PanelFade.h"
#include "ui/Bitmap.h"
#include "ui/Timer.h"

enum TKyPanelMode { pmNormal, pmAdvanced };

class TKyCustomPanel;

namespace KyPanel {

// One border side.
class TKyPanelExItem {
 public:
  bool operator==(const TKyPanelExItem&) const = default;

  TColor Color = PanelBorderColor;
  int Width = 1;
};

class TKyPanelEx {
 public:
  bool operator==(const TKyPanelEx&) const = default;

  TKyPanelExItem BorderTop;
  TKyPanelExItem BorderRight;
  TKyPanelExItem BorderBottom;
  TKyPanelExItem BorderLeft;
};

class TLookAndFeel {
 public:
  bool operator==(const TLookAndFeel&) const = default;

  TColor BackgroundColor = PanelBackgroundColor;
  bool Transparent = false;   // the parent shows through
  bool AlphaBlend = false;    // the background laid over the parent at AlphaBlendValue
  int AlphaBlendValue = 255;  // 0 to 255; more is taken as 255
  bool AlphaBlendBlurred = false;
  TColor BorderColor = PanelBorderColor;
  int BorderWidth = 1;
  bool UpperCase = false;
  TKyPanelMode Mode = pmNormal;  // pmAdvanced: a border of its own for each side
  TKyPanelEx Advanced{};
};

class TBehavior {
 public:
  bool operator==(const TBehavior&) const = default;

  bool OverlayAnimation = false;  // fades in when shown and out when hidden
};

}  // namespace KyPanel

class TKyCustomPanel : public TKyControl {
 public:
  explicit TKyCustomPanel(TWinControl* parent = nullptr);
  ~TKyCustomPanel() override;

  const KyPanel::TLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(const KyPanel::TLookAndFeel& look) { SetAndRepaint(FLookAndFeel, look); }
  const KyPanel::TBehavior& Behavior() const { return FBehavior; }
  void SetBehavior(const KyPanel::TBehavior& behavior) { SetAndRepaint(FBehavior, behavior); }
  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption);
  void Refresh() { Invalidate(); }

  // With OverlayAnimation the panel fades in and out; Visible() stays true while fading out.
  void SetVisible(bool visible) override;
  TKyFade FadeMode() const { return FFadeMode; }
  int Alpha() const { return FAlpha; }
  // The area filled at the last paint.
  TRect FilledRect() const { return FClientRect; }

  TNotifyEvent HaveFadeIn;
  TNotifyEvent HaveFadeOut;

  // One tick of the fade (the timer's work; tests drive it directly).
  void FadeTick();

 protected:
  void Paint() override;
  // The panel's click is its own: only a release strictly inside counts.
  void Click() override {}

 private:
  void PaintBackground(const TRect& area, int leftBorder, int topBorder);
  int AlphaBlendValue() const;

  KyPanel::TLookAndFeel FLookAndFeel;
  KyPanel::TBehavior FBehavior;
  std::wstring FCaption;
  int FLeftBorderW = -1;
  int FTopBorderW = -1;
  int FRightBorderW = -1;
  int FBottomBorderW = -1;
  TTimer FOverlayTimer;
  int FAlpha = 0;
  TKyFade FFadeMode = fdNone;
  TBitmap FBlurredScene;
  // The panel's own visibility; it starts as the control does (shown), so that hiding a panel
  // made in code takes effect.
  bool FVisible = true;
  TRect FClientRect;
  std::unique_ptr<TWindowProcHook> FClickHook;
};

class TKyPanel : public TKyCustomPanel {
 public:
  using TKyCustomPanel::TKyCustomPanel;
};
