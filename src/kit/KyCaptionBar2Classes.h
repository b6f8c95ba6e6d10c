// The caption bar's look-and-feel groups and its system-button entries. A setter that changes
// what is shown repaints the bar.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "kit/KyGenericPropGroups.h"
#include "kit/model/KyTypes.h"
#include "ui/Picture.h"
#include "ui/Timer.h"

class TKyCustomCaptionBar2;

namespace KyCaptionBar2Classes {

class TKyStateColors : public TKyPersistent {
 public:
  TKyStateColors(TKyPersistent* owner, TControl* parent, TColor all = clNone)
      : TKyPersistent(owner, parent), FNormal(all), FHover(all), FActive(all) {}
  TColor Normal() const { return FNormal; }
  void SetNormal(TColor value) { SetAndRepaint(FNormal, value); }
  TColor Hover() const { return FHover; }
  void SetHover(TColor value) { SetAndRepaint(FHover, value); }
  TColor Active() const { return FActive; }
  void SetActive(TColor value) { SetAndRepaint(FActive, value); }

 private:
  TColor FNormal, FHover, FActive;
};

class TKyMargins : public TKyPersistent {
 public:
  using TKyPersistent::TKyPersistent;
  int Left() const { return FLeft; }
  void SetLeft(int value) { SetAndRepaint(FLeft, value); }
  int Top() const { return FTop; }
  void SetTop(int value) { SetAndRepaint(FTop, value); }
  int Right() const { return FRight; }
  void SetRight(int value) { SetAndRepaint(FRight, value); }
  int Bottom() const { return FBottom; }
  void SetBottom(int value) { SetAndRepaint(FBottom, value); }
  TRect AsRect() const { return {FLeft, FTop, FRight, FBottom}; }

 private:
  int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

// Plain fields: the fade reads them at its next tick.
class TKyColor : public TKyPersistent {
 public:
  using TKyPersistent::TKyPersistent;
  TColor Color = RgbHex(0x121921);
  int Alpha = 255;
};

class TKyButtonGlyph : public TKyPersistent {
 public:
  TKyButtonGlyph(TKyPersistent* owner, TControl* parent)
      : TKyPersistent(owner, parent), FFillOptions(this, parent, clWhite) {}
  TKyStateColors& FillOptions() { return FFillOptions; }
  const TPicture& Glyph() const { return FGlyph; }
  // Copies a picture of at least 1 x 1; an empty one keeps the previous glyph.
  void SetGlyph(const TPicture& value);
  bool Fill() const { return FFill; }
  void SetFill(bool value) { SetAndRepaint(FFill, value); }

 private:
  TKyStateColors FFillOptions;
  TPicture FGlyph;
  bool FFill = true;
};

class TKyButton : public TKyPersistent {
 public:
  TKyButton(TKyPersistent* owner, TControl* parent)
      : TKyPersistent(owner, parent),
        FHover(this, parent),
        FActive(this, parent),
        FGlyph(this, parent) {}
  TKyColor& Hover() { return FHover; }
  TKyColor& Active() { return FActive; }
  TKyButtonGlyph& Glyph() { return FGlyph; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { SetAndRepaint(FVisible, value); }

 private:
  TKyColor FHover, FActive;
  TKyButtonGlyph FGlyph;
  bool FVisible = true;
};

class TKyButtons : public TKyPersistent {
 public:
  TKyButtons(TKyPersistent* owner, TControl* parent);
  TKyButton& CloseButton() { return FCloseButton; }
  TKyButton& MinimizeButton() { return FMinimizeButton; }
  TKyButton& MaximizeButton() { return FMaximizeButton; }
  TKyButton& RestoreButton() { return FRestoreButton; }
  int ButtonWidth() const { return FButtonWidth; }
  // A changed value below 50 is raised to 50.
  void SetButtonWidth(int value);
  int ButtonHeight() const { return FButtonHeight; }
  // 0 means as high as the bar; never negative nor above the bar's height.
  void SetButtonHeight(int value);
  bool VerticalCenter() const { return FVerticalCenter; }
  void SetVerticalCenter(bool value) { SetAndRepaint(FVerticalCenter, value); }
  TKyMargins& Margins() { return FMargins; }

 private:
  TKyButton FCloseButton, FMinimizeButton, FMaximizeButton, FRestoreButton;
  int FButtonWidth;
  int FButtonHeight = 0;
  bool FVerticalCenter = false;
  TKyMargins FMargins;
};

class TKyArea : public TKyPersistent {
 public:
  using TKyPersistent::TKyPersistent;
  int AxisX() const { return FAxisX; }
  void SetAxisX(int value) { SetAndRepaint(FAxisX, std::max(value, 0)); }
  int Width() const { return FWidth; }
  void SetWidth(int value) { SetAndRepaint(FWidth, std::max(value, 0)); }

 private:
  int FAxisX = 0, FWidth = 0;
};

class TKyTexture : public TKyPersistent {
 public:
  TKyTexture(TKyPersistent* owner, TControl* parent)
      : TKyPersistent(owner, parent), FMargins(this, parent) {}
  const TPicture& Image() const { return FImage; }
  void SetImage(const TPicture& value) {
    FImage.Assign(value);
    Changed();
  }
  bool VerticalAlign() const { return FVerticalAlign; }
  virtual void SetVerticalAlign(bool value) {
    FVerticalAlign = value;
    Changed();
  }
  TKyMargins& Margins() { return FMargins; }

 protected:
  bool FVerticalAlign = false;

 private:
  TPicture FImage;
  TKyMargins FMargins;
};

// The middle texture. RepeatSize and its mode are kept for designs; nothing draws with them.
class TKyTextureEx : public TKyTexture {
 public:
  TKyTextureEx(TKyPersistent* owner, TControl* parent)
      : TKyTexture(owner, parent), FRepeatArea(this, parent) {}
  void SetVerticalAlign(bool value) override { SetAndRepaint(FVerticalAlign, value); }
  TKyArea& RepeatArea() { return FRepeatArea; }
  int RepeatSize() const { return FRepeatSize; }
  // Never negative; at most 100 as a percentage.
  void SetRepeatSize(int value);
  TSizeMode RepeatSizeMode() const { return FRepeatSizeMode; }
  void SetRepeatSizeMode(TSizeMode value);

 private:
  TKyArea FRepeatArea;
  int FRepeatSize = 0;
  TSizeMode FRepeatSizeMode = smPercentage;
};

class TKyTextures : public TKyPersistent {
 public:
  TKyTextures(TKyPersistent* owner, TControl* parent)
      : TKyPersistent(owner, parent),
        FLeftTexture(this, parent),
        FRightTexture(this, parent),
        FMiddleTexture(this, parent) {}
  TKyTexture& LeftTexture() { return FLeftTexture; }
  TKyTexture& RightTexture() { return FRightTexture; }
  TKyTextureEx& MiddleTexture() { return FMiddleTexture; }
  const TPicture& Background() const { return FBackground; }
  void SetBackground(const TPicture& value) {
    FBackground.Assign(value);
    Changed();
  }

 private:
  TKyTexture FLeftTexture, FRightTexture;
  TKyTextureEx FMiddleTexture;
  TPicture FBackground;
};

class TKyGlyph : public TKyPersistent {
 public:
  TKyGlyph(TKyPersistent* owner, TControl* parent)
      : TKyPersistent(owner, parent), FMargins(this, parent) {}
  const TPicture& Glyph() const { return FGlyph; }
  void SetGlyph(const TPicture& value) {
    FGlyph.Assign(value);
    Changed();
  }
  TKyMargins& Margins() { return FMargins; }

 private:
  TPicture FGlyph;
  TKyMargins FMargins;
};

class TKyCaption : public TKyPersistent {
 public:
  TKyCaption(TKyPersistent* owner, TControl* parent)
      : TKyPersistent(owner, parent), FMargins(this, parent) {}
  const TPicture& Image() const { return FImage; }
  void SetImage(const TPicture& value) {
    FImage.Assign(value);
    Changed();
  }
  TKyMargins& Margins() { return FMargins; }
  bool UpperCase() const { return FUpperCase; }
  void SetUpperCase(bool value) { SetAndRepaint(FUpperCase, value); }
  TKyCaptionMode CaptionMode() const { return FCaptionMode; }
  void SetCaptionMode(TKyCaptionMode value) { SetAndRepaint(FCaptionMode, value); }

 private:
  TPicture FImage;
  TKyMargins FMargins;
  bool FUpperCase = true;
  TKyCaptionMode FCaptionMode = cmText;
};

class TKyLookAndFeel : public TKyPersistent {
 public:
  explicit TKyLookAndFeel(TControl* parent);
  TKyButtons& Buttons() { return FButtons; }
  TKyTextures& Textures() { return FTextures; }
  TKyGlyph& Icon() { return FIcon; }
  TKyCaption& Caption() { return FCaption; }
  bool Movable = true;

 private:
  TKyButtons FButtons;
  TKyTextures FTextures;
  TKyGlyph FIcon;
  TKyCaption FCaption;
};

// One system button of the bar: its settings, its place, its state and its hover fade.
class TKyButtonObj {
 public:
  TKyButtonObj(TKyCustomCaptionBar2* owner, TKyButton* button, std::wstring name);
  TKyButtonObj(const TKyButtonObj&) = delete;
  TKyButtonObj& operator=(const TKyButtonObj&) = delete;
  ~TKyButtonObj();

  TKyButton& Button() const { return *FButton; }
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
  TKyButton* FButton;
  TRect FRect{-1, -1, -1, -1};
  TKyMouseState FState = msNormal;
  TTimer FAnimationTimer;
  int FAnimationAlpha = 0;
  std::wstring FName;
};

}  // namespace KyCaptionBar2Classes
