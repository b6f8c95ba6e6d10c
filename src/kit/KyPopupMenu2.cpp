#include "kit/KyPopupMenu2.h"

TKyPopupMenu2::TKyPopupMenu2() : FMenu(std::make_unique<TKyMenu2>(*this)) {
  FFont.SetName(L"Open Sans");
  FFont.SetCellHeight(16);
  FFont.SetQuality(fqClearType);
}

TKyPopupMenu2::~TKyPopupMenu2() { FMenu.reset(); }

void TKyPopupMenu2::Popup(int X, int Y) {
  if (OnPopup) OnPopup();
  FMenu->Popup({X, Y});
}
