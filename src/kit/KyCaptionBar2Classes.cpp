#include "kit/KyCaptionBar2Classes.h"

#include "kit/KyCaptionBar2.h"
#include "kit/model/KyAnimation.h"

namespace KyCaptionBar2Classes {

TKyButtonObj::TKyButtonObj(TKyCustomCaptionBar2* owner, const TKyButton* button, std::wstring name)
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
  FAnimationAlpha = FButton->Hover.Alpha;
  FAnimationTimer.SetEnabled(true);
}

void TKyButtonObj::AnimationTick() {
  const kit::TAnimationStep step =
      kit::CaptionButtonFadeStep(FState, FAnimationAlpha, FButton->Hover.Alpha);
  FAnimationAlpha = step.Value;
  if (step.Stop) FAnimationTimer.SetEnabled(false);
  if (FOwner) FOwner->Invalidate();
}

}  // namespace KyCaptionBar2Classes
