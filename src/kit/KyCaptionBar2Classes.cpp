#include "kit/KyCaptionBar2Classes.h"

#include "kit/KyCaptionBar2.h"
#include "kit/model/KyAnimation.h"
#include "kit/model/KyCaptionBarLayout.h"
#include "kit/model/KyScale.h"

namespace KyCaptionBar2Classes {

void TKyButtonGlyph::SetGlyph(const TPicture& value) {
  if (!value.Assigned()) return;
  FGlyph.Assign(value);
  Changed();
}

TKyButtons::TKyButtons(TKyPersistent* owner, TControl* parent)
    : TKyPersistent(owner, parent),
      FCloseButton(this, parent),
      FMinimizeButton(this, parent),
      FMaximizeButton(this, parent),
      FRestoreButton(this, parent),
      FButtonWidth(kit::KyScale(45)),
      FMargins(this, parent) {
  FCloseButton.Hover().Color = RgbHex(0xE81123);
  FCloseButton.Active().Color = RgbHex(0xC81123);
}

void TKyButtons::SetButtonWidth(int value) {
  const int stored = kit::CaptionButtonWidthFor(FButtonWidth, value);
  if (stored == FButtonWidth) return;
  FButtonWidth = stored;
  Changed();
}

void TKyButtons::SetButtonHeight(int value) {
  const int barHeight = ParentControl() ? ParentControl()->Height() : 0;
  if (value == FButtonHeight) return;
  FButtonHeight = kit::CaptionButtonHeightFor(FButtonHeight, value, barHeight);
  Changed();
}

void TKyTextureEx::SetRepeatSize(int value) {
  value = std::max(value, 0);
  if (FRepeatSizeMode == smPercentage) value = std::min(value, 100);
  SetAndRepaint(FRepeatSize, value);
}

void TKyTextureEx::SetRepeatSizeMode(TSizeMode value) {
  if (value == FRepeatSizeMode) return;
  FRepeatSizeMode = value;
  SetRepeatSize(FRepeatSize);
  Changed();
}

TKyLookAndFeel::TKyLookAndFeel(TControl* parent)
    : TKyPersistent(nullptr, parent),
      FButtons(this, parent),
      FTextures(this, parent),
      FIcon(this, parent),
      FCaption(this, parent) {
  FIcon.Margins().SetLeft(kit::KyScale(8));
}

TKyButtonObj::TKyButtonObj(TKyCustomCaptionBar2* owner, TKyButton* button, std::wstring name)
    : FOwner(owner), FButton(button), FName(std::move(name)) {
  FAnimationTimer.SetInterval(10);
  FAnimationTimer.OnTimer = [this] { AnimationTick(); };
}

TKyButtonObj::~TKyButtonObj() { FAnimationTimer.SetEnabled(false); }

void TKyButtonObj::SetState(TKyMouseState value) {
  if (value == FState) return;
  FState = value;
  if (FOwner) FOwner->Invalidate();
}

void TKyButtonObj::StartAnimation() {
  FAnimationAlpha = 0;
  FAnimationTimer.SetEnabled(true);
}

void TKyButtonObj::StopAnimation() {
  // A fade-in still running simply turns round: the state is already msNormal.
  if (FAnimationTimer.Enabled()) return;
  FAnimationAlpha = FButton->Hover().Alpha;
  FAnimationTimer.SetEnabled(true);
}

void TKyButtonObj::AnimationTick() {
  const kit::TAnimationStep step =
      kit::CaptionButtonFadeStep(FState, FAnimationAlpha, FButton->Hover().Alpha);
  FAnimationAlpha = step.Value;
  if (step.Stop) FAnimationTimer.SetEnabled(false);
  if (FOwner) FOwner->Invalidate();
}

}  // namespace KyCaptionBar2Classes
