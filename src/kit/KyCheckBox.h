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

namespace KyCheckBox {

class TLookAndFeel {
 public:
  bool operator==(const TLookAndFeel&) const = default;

  TPicture ImgUnchecked;  // the box shows only when both pictures are there
  TPicture ImgChecked;
  int ImgBorderMargin = 4;
  int CaptionMarginLeft = 4;
  bool TransparentBackground = false;
  TCheckBoxPosition CheckBoxPosition = cbpLeft;
  TColor DisabledCaptionColor = RgbHex(0xA0A0A0);
  const TImageList* GlyphImages = nullptr;  // not owned
  int GlyphIndex = -1;
  TGlyphPosition GlyphPosition = gpBeforeCheckBox;
};

class TBehavior {
 public:
  bool operator==(const TBehavior&) const = default;

  bool GIFAnimated = false;   // plays the pictures when both are GIFs; cleared at a click if not
  int GIFAnimationSpeed = 5;  // milliseconds a tick
  TCheckBoxType CheckBoxType = ctCheckBox;
  bool AutoSizeCaption = false;
};

}  // namespace KyCheckBox

class TKyCustomCheckBox : public TKyControl {
 public:
  explicit TKyCustomCheckBox(TWinControl* parent = nullptr);
  ~TKyCustomCheckBox() override;

  const KyCheckBox::TLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  // A disabled box takes the new disabled caption colour at once.
  void SetLookAndFeel(const KyCheckBox::TLookAndFeel& look);
  const KyCheckBox::TBehavior& Behavior() const { return FBehavior; }
  void SetBehavior(const KyCheckBox::TBehavior& behavior) { SetAndRepaint(FBehavior, behavior); }
  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption);
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  bool CheckEnabled() const { return FEnabled; }
  void SetCheckEnabled(bool enabled);
  // The cursor shown while the box is enabled; a disabled box shows the arrow meanwhile.
  void SetCursor(TCursor cursor) override;
  // The boxes that form radio groups: those of one owner (the same list) and one parent.
  void SetGroup(std::vector<TKyCustomCheckBox*>* group) { FGroup = group; }
  void SimulateClick() { Click(); }
  bool Animating() const { return FGIFScene.Graphic() != nullptr; }
  void AnimationTick();
  // The width the caption may take beside the box's pictures.
  int CaptionRoom() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnAnimationEnd;
  TNotifyEvent OnBeforeChange;

 protected:
  void Paint() override;
  void Click() override;

 private:
  bool OtherRadioChecked() const;
  // Where the pictures and the caption go at the box's present size and state.
  TCheckBoxLayout CurrentLayout() const;

  KyCheckBox::TLookAndFeel FLookAndFeel;
  KyCheckBox::TBehavior FBehavior;
  bool FChecked = false;
  bool FEnabled = true;
  TCursor FEnabledCursor = crHandPoint;
  std::wstring FCaption;
  TColor FDefaultCaptionColor;
  // The GIF being played, shared with the look it came from: a look replaced meanwhile leaves
  // the animation its frames.
  TPicture FGIFScene;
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
