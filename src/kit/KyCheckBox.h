// The kit's check box: two pictures for the two states beside a caption, an optional glyph,
// radio groups among the boxes of one owner and parent, grey when disabled, and a GIF
// animation played on a state change.
#pragma once

#include <string>
#include <vector>

#include "kit/KyControl.h"
#include "kit/model/CheckBoxLayout.h"
#include "ui/GifImage.h"
#include "ui/ImageList.h"
#include "ui/Picture.h"
#include "ui/Timer.h"

class TKyCustomCheckBox;

namespace KyCheckBox {

class TLookAndFeel {
 public:
  explicit TLookAndFeel(TKyCustomCheckBox& owner) : FOwner(owner) {}

  TPicture& ImgUnchecked() { return FImgUnchecked; }
  void SetImgUnchecked(const TPicture& picture);
  TPicture& ImgChecked() { return FImgChecked; }
  void SetImgChecked(const TPicture& picture);
  int ImgBorderMargin() const { return FImgBorderMargin; }
  void SetImgBorderMargin(int margin);
  int CaptionMarginLeft() const { return FCaptionMarginLeft; }
  void SetCaptionMarginLeft(int margin);
  bool TransparentBackground() const { return FTransparentBackground; }
  void SetTransparentBackground(bool on);
  TCheckBoxPosition CheckBoxPosition() const { return FCheckBoxPosition; }
  void SetCheckBoxPosition(TCheckBoxPosition position);
  TColor DisabledCaptionColor() const { return FDisabledCaptionColor; }
  void SetDisabledCaptionColor(TColor color);
  const TImageList* GlyphImages() const { return FGlyphImages; }
  void SetGlyphImages(const TImageList* images);
  int GlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(int index);
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
  void SetGlyphPosition(TGlyphPosition position);

 private:
  void Changed();

  TKyCustomCheckBox& FOwner;
  TPicture FImgUnchecked;
  TPicture FImgChecked;
  int FImgBorderMargin = 4;
  int FCaptionMarginLeft = 4;
  bool FTransparentBackground = false;
  TCheckBoxPosition FCheckBoxPosition = cbpLeft;
  TColor FDisabledCaptionColor = RgbHex(0xA0A0A0);
  const TImageList* FGlyphImages = nullptr;
  int FGlyphIndex = -1;
  TGlyphPosition FGlyphPosition = gpBeforeCheckBox;
};

class TBehavior {
 public:
  explicit TBehavior(TKyCustomCheckBox& owner) : FOwner(owner) {}

  bool GIFAnimated() const { return FGIFAnimated; }
  void SetGIFAnimated(bool on);
  int GIFAnimationSpeed() const { return FGIFAnimationSpeed; }
  void SetGIFAnimationSpeed(int milliseconds);
  TCheckBoxType CheckBoxType() const { return FCheckBoxType; }
  void SetCheckBoxType(TCheckBoxType type);
  bool AutoSizeCaption() const { return FAutoSizeCaption; }
  void SetAutoSizeCaption(bool on);

 private:
  TKyCustomCheckBox& FOwner;
  bool FGIFAnimated = false;
  int FGIFAnimationSpeed = 5;
  TCheckBoxType FCheckBoxType = ctCheckBox;
  bool FAutoSizeCaption = false;
};

}  // namespace KyCheckBox

class TKyCustomCheckBox : public TKyControl {
 public:
  explicit TKyCustomCheckBox(TWinControl* parent = nullptr);
  ~TKyCustomCheckBox() override;

  KyCheckBox::TLookAndFeel& LookAndFeel() { return FLookAndFeel; }
  KyCheckBox::TBehavior& Behavior() { return FBehavior; }
  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption);
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  bool CheckEnabled() const { return FEnabled; }
  void SetCheckEnabled(bool enabled);
  // The boxes that form radio groups: those of one owner (the same list) and one parent.
  void SetGroup(std::vector<TKyCustomCheckBox*>* group) { FGroup = group; }
  void SimulateClick() { Click(); }
  bool Animating() const { return FGIFScene != nullptr; }
  void AnimationTick();

  TNotifyEvent OnChange;
  TNotifyEvent OnAnimationEnd;
  TNotifyEvent OnBeforeChange;

 protected:
  void Paint() override;
  void Click() override;

 private:
  bool OtherRadioChecked() const;

  KyCheckBox::TLookAndFeel FLookAndFeel;
  KyCheckBox::TBehavior FBehavior;
  bool FChecked = false;
  bool FEnabled = true;
  std::wstring FCaption;
  TColor FDefaultCaptionColor;
  const TGifImage* FGIFScene = nullptr;
  int FGifFrame = 0;
  int FGifMaxCount = 0;
  int FGifCurCount = 0;
  TTimer FAnimationTimer;
  std::vector<TKyCustomCheckBox*>* FGroup = nullptr;
};

class TKyCheckBox : public TKyCustomCheckBox {
 public:
  using TKyCustomCheckBox::TKyCustomCheckBox;
};
