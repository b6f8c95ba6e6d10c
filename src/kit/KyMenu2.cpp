#include "kit/KyMenu2.h"

#include "kit/KyMenu2Wnd.h"
#include "kit/KyPopupMenu2.h"
#include "kit/UntMenu2WrapperForm.h"
#include "kit/model/KyScale.h"
#include "kit/model/MenuLayout.h"
#include "ui/Application.h"
#include "ui/GdiHandles.h"
#include "ui/ImageList.h"

using KyMenu2Classes::TKyMenuItem;

TKyCustomMenu2::TKyCustomMenu2(TKyPopupMenu2& owner) : FOwner(owner) {}

TKyCustomMenu2::~TKyCustomMenu2() {
  FClickedMenuItem = nullptr;
  CloseWrapper();
}

void TKyCustomMenu2::SetClickedMenuItem(TKyMenuItem* item) {
  if (!item || !item->Enabled()) return;
  FClickedMenuItem = item;
  Close();
}

void TKyCustomMenu2::BuildItems() {
  FItems.clear();
  FMaxCaptionWidth = 0;
  KyMenu2Classes::TKyLookAndFeel& look = FOwner.LookAndFeel();
  const TWindowDc screen(nullptr);
  const TSelectObject font(screen.Get(), FOwner.Font().Handle());
  for (int index = 0; index < FOwner.Count(); ++index) {
    TMenuItem& source = FOwner.Items(index);
    auto row = std::make_unique<TKyMenuItem>(pmtNormal);
    row->SetVCLMenu(&source);
    row->SetEnabled(source.Enabled);
    std::wstring caption = source.Caption;
    if (look.MenuItems.UpperCase) CharUpperBuffW(caption.data(), DWORD(caption.size()));
    row->SetCaption(caption);
    if (!source.Visible && row->Mode() != pmtSeparator) continue;
    if (row->Mode() == pmtNormal && source.AutoCheck) {
      row->SetMode(pmtCheckbox);
      row->SetChecked(source.Checked);
    }
    row->OnClick = source.OnClick;
    if (row->Mode() == pmtSeparator && (FItems.empty() || FItems.back()->Mode() == pmtSeparator))
      continue;
    row->SetImageIndex(source.ImageIndex);
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), row->Caption().c_str(), int(row->Caption().size()), &size);
    FMaxCaptionWidth = std::max(FMaxCaptionWidth, int(size.cx));
    FItems.push_back(std::move(row));
  }
}

void TKyCustomMenu2::Popup(TPoint AMenuPos) {
  FMenuPos = AMenuPos;
  FClickedMenuItem = nullptr;
  FReleasedHook.reset();
  FReleasedWrapper.reset();
  FReleasedItems.clear();
  CloseWrapper();
  POINT p{AMenuPos.X, AMenuPos.Y};
  FMonitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(FMonitor, &monitor);
  const TRect work{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right,
                   monitor.rcWork.bottom};

  FMenuWrapper = std::make_unique<TFrmMenu2Wrapper>(*this, FOwner);
  BuildItems();
  KyMenu2Classes::TKyLookAndFeel& look = FOwner.LookAndFeel();
  const int imageWidth = FOwner.Images() ? FOwner.Images()->Width() : 0;
  const TMenuGeometry geometry = MenuGeometry(
      int(FItems.size()), kit::KyScale(look.MenuItems.Height), kit::KyScale(look.Margin),
      imageWidth, FMaxCaptionWidth, kit::KyScale(look.MinWidth), work.Height(), ProgramScale());
  FPopupWidth = geometry.Width;
  FPopupHeight = geometry.Height;
  FScrollVisible = geometry.ScrollVisible;
  FMaxVisibleItems = geometry.MaxVisibleItems;
  FMenuWrapper->SetScrollVisible(FScrollVisible);
  FMenuWrapper->SetImages(FOwner.Images());
  const TPoint at = PlaceMenu(AMenuPos, FPopupWidth, FPopupHeight, work, look.StayAligned);
  if (FPopupWidth <= 0 || FPopupHeight <= 0) return;
  FMenuPos = at;
  FMenuWrapper->SetBounds(at.X, at.Y, FPopupWidth, FPopupHeight);
  FMenuWndHook = std::make_unique<TKyMenu2WndHook>(*FMenuWrapper, *this);
  Application().OnDeactivate = [this] { Close(); };
  Application().OnMessage = [this](MSG& message, bool& handled) {
    switch (message.message) {
      case WM_NCMOUSEMOVE:
      case WM_MOUSEMOVE:
      case WM_MOUSEWHEEL:
      case WM_NCMOUSEHOVER:
      case WM_MOUSEHOVER:
        if (FMenuWrapper && FMenuWrapper->HandleAllocated() &&
            message.hwnd != FMenuWrapper->Handle())
          handled = true;
        break;
      default:
        break;
    }
  };
  if (!FItems.empty()) FMenuWrapper->Show();
}

void TKyCustomMenu2::CloseWrapper() {
  if (!FMenuWrapper) return;
  Application().OnMessage = nullptr;
  Application().OnDeactivate = nullptr;
  // The hook and the window may be on the call stack (the window's own message closed the
  // menu): they are hidden now and freed at the next opening or with the menu. Both leave the
  // menu before the window hides, since hiding deactivates it and that closes the menu again
  // from inside: the chosen command must run only after, once the window and its shadow are
  // gone, or a box it opens leaves the menu's place blank while it is up.
  FReleasedHook = std::move(FMenuWndHook);
  FReleasedWrapper = std::move(FMenuWrapper);
  TKyMenuItem* chosen = FClickedMenuItem;
  FClickedMenuItem = nullptr;
  FReleasedWrapper->Hide();
  for (auto& item : FItems) FReleasedItems.push_back(std::move(item));
  FItems.clear();
  if (chosen && chosen->OnClick && chosen->Enabled()) {
    const auto handler = chosen->OnClick;
    handler();
  }
}

void TKyCustomMenu2::Close() { CloseWrapper(); }
