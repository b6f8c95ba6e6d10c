#include "ui/ListBox.h"

#include <algorithm>

TListBox::TListBox(TWinControl* parent) : TCustomControl(parent) { SetColor(clWhite); }

void TListBox::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_VSCROLL;
}

void TListBox::ItemsChanged() {
  if (FItemIndex >= int(FItems.size())) FItemIndex = -1;
  SetTopIndex(FTopIndex);
  UpdateScrollBar();
  Invalidate();
}

void TListBox::SetItemHeight(int pixels) {
  FItemHeight = std::max(1, pixels);
  ItemsChanged();
}

void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(FItems.size())) index = -1;
  if (index == FItemIndex) return;
  FItemIndex = index;
  // Keep the selected row in view.
  if (index >= 0 && index < FTopIndex) SetTopIndex(index);
  if (index >= FTopIndex + VisibleRows()) SetTopIndex(index - VisibleRows() + 1);
  Invalidate();
}

int TListBox::VisibleRows() const { return std::max(1, ClientHeight() / FItemHeight); }

TScrollMetrics TListBox::ScrollMetrics() const {
  const int rows = VisibleRows();
  return {FTopIndex, int(FItems.size()), rows, 1, rows};
}

void TListBox::SetTopIndex(int index) {
  index = ClampScrollPosition(index, int(FItems.size()), VisibleRows());
  if (index == FTopIndex) return;
  FTopIndex = index;
  UpdateScrollBar();
  Invalidate();
}

void TListBox::UpdateScrollBar() {
  if (HandleAllocated()) SetVerticalScrollBar(Handle(), ScrollMetrics());
}

TRect TListBox::ItemRect(int index) const {
  return TRect::Bounds(0, (index - FTopIndex) * FItemHeight, ClientWidth(), FItemHeight);
}

int TListBox::ItemAtPos(TPoint point) const {
  if (point.Y < 0 || point.X < 0 || point.X >= ClientWidth()) return -1;
  const int index = FTopIndex + point.Y / FItemHeight;
  return index < int(FItems.size()) ? index : -1;
}

TOwnerDrawState TListBox::ItemState(int index) const {
  TOwnerDrawState state = 0;
  if (index == FItemIndex) state |= odSelected | odFocused;
  if (!Enabled()) state |= odDisabled;
  return state;
}

void TListBox::Paint() {
  Canvas().Brush.Color = Color();
  Canvas().FillRect(ClientRect());
  const int last = std::min(int(FItems.size()), FTopIndex + VisibleRows() + 1);
  for (int i = FTopIndex; i < last; ++i) {
    const TRect rect = ItemRect(i);
    if (OnDrawItem) {
      OnDrawItem(i, rect, ItemState(i));
      continue;
    }
    Canvas().Brush.Color = i == FItemIndex ? clSilver : Color();
    Canvas().FillRect(rect);
    TRect text = rect;
    text.Left += ProgramScale().Scale(2);
    Canvas().Brush.Style = bsClear;
    Canvas().DrawText(FItems[size_t(i)], text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    Canvas().Brush.Style = bsSolid;
  }
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const int index = ItemAtPos({x, y});
  if (button == mbLeft && index >= 0) SetItemIndex(index);
  TCustomControl::MouseDown(button, shift, x, y);
}

void TListBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_VSCROLL:
      SetTopIndex(VerticalScrollTarget(Handle(), message.WParam, ScrollMetrics()));
      message.Result = 0;
      return;
    case WM_MOUSEWHEEL:
      SetTopIndex(FTopIndex + VerticalWheelSteps(FWheel, message.WParam, 1));
      message.Result = 0;
      return;
    case WM_SIZE:
      TCustomControl::WndProc(message);
      SetTopIndex(FTopIndex);
      UpdateScrollBar();
      return;
    default:
      break;
  }
  TCustomControl::WndProc(message);
}
