#include "ui/ScrollBox.h"

#include <algorithm>

TScrollBox::TScrollBox(TWinControl* parent) : TCustomControl(parent) {}

void TScrollBox::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_VSCROLL;
}

int TScrollBox::Range() const {
  int bottom = 0;
  for (const TControl* control : Controls()) {
    if (control->Visible()) bottom = std::max(bottom, control->Top() + control->Height());
  }
  return bottom + FPosition;
}

void TScrollBox::SetPosition(int position) {
  const int limit = std::max(0, Range() - ClientHeight());
  position = std::clamp(position, 0, limit);
  const int delta = position - FPosition;
  if (delta == 0) return;
  FPosition = position;
  for (TControl* control : Controls()) {
    control->SetBounds(control->Left(), control->Top() - delta, control->Width(),
                       control->Height());
  }
  Invalidate();
  UpdateScrollBar();
}

void TScrollBox::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, Range() - 1);
  info.nPage = UINT(std::max(0, ClientHeight()));
  info.nPos = FPosition;
  SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void TScrollBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_VSCROLL: {
      const int page = std::max(1, ClientHeight() - FLineSize);
      SetPosition(
          VerticalScrollTarget(Handle(), message.WParam, FPosition, FLineSize, page, Range()));
      message.Result = 0;
      return;
    }
    case WM_MOUSEWHEEL:
      SetPosition(FPosition - GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA * 3 * FLineSize);
      message.Result = 0;
      return;
    case WM_SIZE:
      TCustomControl::WndProc(message);
      SetPosition(FPosition);
      UpdateScrollBar();
      return;
    default:
      break;
  }
  TCustomControl::WndProc(message);
}

void TScrollBox::Paint() {
  if (Color() == clNone) return;
  Canvas().Brush.Color = Color();
  Canvas().FillRect(ClientRect());
}
