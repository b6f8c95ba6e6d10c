#include "kit/KyCaptionBar2Wnd.h"

#include <windowsx.h>

#include "kit/KyCaptionBar2.h"

using KyCaptionBar2Classes::TKyButtonObj;

TKyCaptionBar2Wnd::TKyCaptionBar2Wnd(TKyCustomCaptionBar2& owner)
    : FOwner(owner), FHook(owner, [this](TMessage& message, const TWndMethod& previous) {
        previous(message);
        Handle(message);
      }) {}

void TKyCaptionBar2Wnd::Handle(TMessage& message) {
  const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      TKyButtonObj* entry = FOwner.GetButtonByCoord(x, y);
      if (entry != FOwner.FocusedButton()) {
        FOwner.ResetButtonState();
        if (entry) {
          entry->SetState(msHover);
          FOwner.OnButtonEnter(entry);
        }
        FOwner.SetFocusedButton(entry);
      }
      break;
    }
    case WM_LBUTTONDOWN:
      if (TKyButtonObj* entry = FOwner.GetButtonByCoord(x, y)) {
        entry->SetState(msActive);
        FOwner.Invalidate();
      }
      FOwner.MoveForm();
      break;
    case WM_LBUTTONUP:
      if (TKyButtonObj* entry = FOwner.GetButtonByCoord(x, y)) {
        entry->SetState(entry == FOwner.FocusedButton() ? msHover : msNormal);
        FOwner.Invalidate();
        if (entry->OnClick) entry->OnClick(*entry);
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (TKyButtonObj* entry = FOwner.GetButtonByCoord(x, y)) {
        if (entry->OnClick) entry->OnClick(*entry);
      } else if (FOwner.MaximizeOnDblClick()) {
        if (FOwner.Maximized()) {
          FOwner.SetRestored();
        } else {
          FOwner.SetMaximized();
        }
      }
      break;
    case WM_MOUSELEAVE:
      FOwner.ResetButtonState();
      break;
    default:
      break;
  }
}
