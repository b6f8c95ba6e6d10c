#include "kit/KyButton2Wnd.h"

#include "kit/KyButton2.h"
#include "kit/model/KyAnimation.h"

TKyButton2Wnd::TKyButton2Wnd(TKyCustomButton2& owner)
    : FOwner(owner), FHook(owner, [this](TMessage& message, const TWndMethod& previous) {
        Handle(message);
        previous(message);
      }) {}

void TKyButton2Wnd::MouseEnter() {
  FOwner.SetMouseState(msHover);
  if (!FOwner.MouseTimer().Enabled()) {
    FOwner.SetMouseTimerAlpha(0);
    FOwner.MouseTimer().SetEnabled(true);
  }
}

void TKyButton2Wnd::MouseLeave() {
  FOwner.SetMouseState(msNormal);
  if (!FOwner.MouseTimer().Enabled()) {
    FOwner.SetMouseTimerAlpha(255);
    FOwner.MouseTimer().SetEnabled(true);
  }
}

void TKyButton2Wnd::Handle(TMessage& message) {
  switch (message.Msg) {
    case WM_MOVE:
    case WM_SIZE:
      FOwner.Invalidate();
      break;
    case WM_LBUTTONDOWN:
      FClicks.Press();
      FOwner.SetMouseState(msActive);
      FOwner.SetWaveTimerMinRadius(1);
      FOwner.SetWaveTimerMaxRadius(
          kit::WaveMaxRadius(FOwner.LookAndFeel().ButtonMode, FOwner.Width(), FOwner.Height()));
      FOwner.WaveTimer().SetEnabled(true);
      break;
    case WM_LBUTTONUP: {
      POINT cursor;
      GetCursorPos(&cursor);
      const TPoint origin = FOwner.ClientToScreen({0, 0});
      // The first column and row count as outside.
      const bool inside = origin.X < cursor.x && cursor.x < origin.X + FOwner.Width() &&
                          origin.Y < cursor.y && cursor.y < origin.Y + FOwner.Height();
      const kit::TButtonFired fired = FClicks.Release(inside);
      if (inside) {
        FOwner.SetMouseState(msHover);
        if (fired.Click && FOwner.OnClick) FOwner.OnClick();
      } else {
        FOwner.SetMouseState(msNormal);
      }
      break;
    }
    case WM_LBUTTONDBLCLK: {
      const kit::TButtonFired fired = FClicks.DoublePress(FOwner.Behavior().FastClick);
      if (fired.Click && FOwner.OnClick) FOwner.OnClick();
      if (fired.DoubleClick && FOwner.OnDoubleClick) FOwner.OnDoubleClick();
      break;
    }
    default:
      break;
  }
}
