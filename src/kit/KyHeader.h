// A one-line bar with a caption, an optional recoloured glyph and, when expandable, an arrow;
// it fades to its hover colours, shows a fading ripple where it is pressed, and toggles an
// attached child's height when expandable.
#pragma once

#include <memory>
#include <string>

#include "kit/KyColors.h"
#include "kit/KyControl.h"
#include "ui/Picture.h"
#include "ui/Timer.h"

namespace KyHeader {

class TKyBehavior {
 public:
  bool operator==(const TKyBehavior&) const = default;

  bool Expandable = false;  // a click toggles the child; an arrow shows the state
  bool Animate = false;     // the hover fades and a press ripples
};

class TKyStateColors {
 public:
  bool operator==(const TKyStateColors&) const = default;

  TColor Normal;
  TColor Hover;
  TColor Active;
};

// The glyph is tinted with Color, fading to Hover under the mouse; Active, Disabled and Visible
// are kept with it but do not change the painting.
class TKyGlyph {
 public:
  bool operator==(const TKyGlyph&) const = default;

  TPicture Glyph;
  TColor Color = GlyphNormalColor;  // clNone: painted in its own colours
  TColor Hover = GlyphHoverColor;
  TColor Active = GlyphActiveColor;
  TColor Disabled = clBlack;
  bool Visible = false;
};

class TKyLookAndFeel {
 public:
  bool operator==(const TKyLookAndFeel&) const = default;

  TKyStateColors Background{HeaderNormalColor, HeaderHoverColor, HeaderActiveColor};
  TKyStateColors FontColor{DefaultFontColor, DefaultFontColor, DefaultFontColor};
  TKyGlyph Glyph;
  int GlyphLeftMargin = 8;
  int GlyphRightMargin = 8;
  bool UpperCase = false;
};

}  // namespace KyHeader

class TKyCustomHeader : public TKyControl {
 public:
  explicit TKyCustomHeader(TWinControl* parent = nullptr);
  ~TKyCustomHeader() override;

  const KyHeader::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(const KyHeader::TKyLookAndFeel& look) { SetAndRepaint(FLookAndFeel, look); }
  const KyHeader::TKyBehavior& Behavior() const { return FBehavior; }
  void SetBehavior(const KyHeader::TKyBehavior& behavior) { SetAndRepaint(FBehavior, behavior); }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool expanded);
  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption) { SetAndRepaint(FCaption, caption); }
  // The width the caption may take between the glyph and the arrow.
  int CaptionRoom() const { return ClientWidth() - CaptionRightReserve() - 8 - CaptionLeft(); }
  TControl* Child() const { return FChild; }
  // The child's height is taken when it is attached, so that expanding a header that was never
  // collapsed keeps the child's height instead of shrinking it to nothing.
  void SetChild(TControl* child) {
    FChild = child;
    if (child) FOldHeight = child->Height();
  }

  TNotifyEvent OnExpand;
  TNotifyEvent OnCollapse;

  // The animation state, and one tick of each timer (tests drive them directly).
  int HoverAlpha() const { return FAlpha; }
  int ClickRadius() const { return FClickRadius; }
  bool RippleRunning() const { return FClickAnimationTimer.Enabled(); }
  void FocusAnimationTick();
  void ClickAnimationTick();

 protected:
  void Paint() override;

 private:
  int CaptionLeft() const;
  int CaptionRightReserve() const;
  void HandleMessage(TMessage& message);

  KyHeader::TKyLookAndFeel FLookAndFeel;
  KyHeader::TKyBehavior FBehavior;
  bool FHovered = false;
  bool FExpanded = false;
  std::wstring FCaption;
  TControl* FChild = nullptr;
  bool FPressed = false;
  int FOldHeight = 0;
  int FAlpha = 0;
  int FClickRadius = 20;
  TPoint FPressedPos;
  TTimer FFocusAnimationTimer;
  TTimer FClickAnimationTimer;
  std::unique_ptr<TWindowProcHook> FHook;
};

class TKyHeader : public TKyCustomHeader {
 public:
  using TKyCustomHeader::TKyCustomHeader;
};
