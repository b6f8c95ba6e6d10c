// The caption bar's look: plain groups with their defaults, read when the bar paints, and its
// system-button entries.
#pragma once

#include <functional>
#include <string>

#include "kit/model/KyScale.h"
#include "kit/model/KyTypes.h"
#include "ui/Picture.h"
#include "ui/Timer.h"

class TKyCustomCaptionBar2;

namespace KyCaptionBar2Classes {

class TKyStateColors {
 public:
  bool operator==(const TKyStateColors&) const = default;

  TColor Normal = clNone;
  TColor Hover = clNone;
  TColor Active = clNone;
};

class TKyMargins {
 public:
  bool operator==(const TKyMargins&) const = default;
  TRect AsRect() const { return {Left, Top, Right, Bottom}; }

  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// A button's hover or pressed colour; the hover fade reads it at each tick.
class TKyColor {
 public:
  bool operator==(const TKyColor&) const = default;

  TColor Color = RgbHex(0x121921);
  int Alpha = 255;
};

class TKyButtonGlyph {
 public:
  bool operator==(const TKyButtonGlyph&) const = default;

  TKyStateColors FillOptions{clWhite, clWhite, clWhite};  // the tint when Fill is on
  TPicture Glyph;                                         // none: the button shows no glyph
  bool Fill = true;
};

class TKyButton {
 public:
  bool operator==(const TKyButton&) const = default;

  TKyColor Hover;
  TKyColor Active;
  TKyButtonGlyph Glyph;
  bool Visible = true;
};

class TKyButtons {
 public:
  bool operator==(const TKyButtons&) const = default;

  TKyButton CloseButton{{RgbHex(0xE81123), 255}, {RgbHex(0xC81123), 255}, {}, true};
  TKyButton MinimizeButton;
  TKyButton MaximizeButton;
  TKyButton RestoreButton;
  int ButtonWidth = 45;  // a width other than this one: at least 50
  int ButtonHeight = 0;  // 0: as high as the bar; never above the bar's height
  bool VerticalCenter = false;
  TKyMargins Margins;
};

class TKyArea {
 public:
  bool operator==(const TKyArea&) const = default;

  int AxisX = 0;
  int Width = 0;  // above 0: the middle texture is not drawn
};

class TKyTexture {
 public:
  bool operator==(const TKyTexture&) const = default;

  TPicture Image;
  bool VerticalAlign = false;  // centred on the bar's height
  TKyMargins Margins;
};

// The middle texture. RepeatSize and its mode are kept for designs; nothing draws with them.
class TKyTextureEx : public TKyTexture {
 public:
  bool operator==(const TKyTextureEx&) const = default;

  TKyArea RepeatArea;
  int RepeatSize = 0;
  TSizeMode RepeatSizeMode = smPercentage;
};

class TKyTextures {
 public:
  bool operator==(const TKyTextures&) const = default;

  TKyTexture LeftTexture;
  TKyTexture RightTexture;
  TKyTextureEx MiddleTexture;
  TPicture Background;  // tiled over the bar's colour
};

class TKyGlyph {
 public:
  bool operator==(const TKyGlyph&) const = default;

  TPicture Glyph;
  TKyMargins Margins{8, 0, 0, 0};
};

class TKyCaption {
 public:
  bool operator==(const TKyCaption&) const = default;

  TPicture Image;  // shown in cmImage mode
  TKyMargins Margins;
  bool UpperCase = true;
  TKyCaptionMode CaptionMode = cmText;
};

class TKyLookAndFeel {
 public:
  bool operator==(const TKyLookAndFeel&) const = default;

  TKyButtons Buttons;
  TKyTextures Textures;
  TKyGlyph Icon;
  TKyCaption Caption;
  bool Movable = true;
};

// One system button of the bar: its settings (a part of the bar's look, which stays where it is
// when the look is replaced), its place, its state and its hover fade.
class TKyButtonObj {
 public:
  TKyButtonObj(TKyCustomCaptionBar2* owner, const TKyButton* button, std::wstring name);
  TKyButtonObj(const TKyButtonObj&) = delete;
  TKyButtonObj& operator=(const TKyButtonObj&) = delete;
  ~TKyButtonObj();

  const TKyButton& Button() const { return *FButton; }
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& value) { FRect = value; }
  std::function<void(TKyButtonObj& sender)> OnClick;
  TKyMouseState State() const { return FState; }
  // Stores a changed state and repaints the bar.
  void SetState(TKyMouseState value);
  const std::wstring& Name() const { return FName; }
  int AnimationAlpha() const { return FAnimationAlpha; }
  bool Animating() const { return FAnimationTimer.Enabled(); }
  void StartAnimation();
  void StopAnimation();
  // One tick of the fade (the timer calls it; tests may too).
  void AnimationTick();

 private:
  TKyCustomCaptionBar2* FOwner;
  const TKyButton* FButton;
  TRect FRect{-1, -1, -1, -1};
  TKyMouseState FState = msNormal;
  TTimer FAnimationTimer;
  int FAnimationAlpha = 0;
  std::wstring FName;
};

}  // namespace KyCaptionBar2Classes
