#include "kit/KyMenu2Classes.h"

#include "kit/model/MenuLayout.h"

namespace KyMenu2Classes {

TKyHeader::TKyHeader() {
  Font.SetName(L"Open Sans Extrabold");
  Font.SetCellHeight(19);
  Font.SetQuality(fqClearType);
  Font.SetColor(RgbHex(0x6C6C6C));
}

void TKyMenuItem::SetCaption(const std::wstring& caption) {
  const TMenuCaption clean = MenuCaption(caption);
  FCaption = clean.Text;
  switch (clean.Kind) {
    case TMenuRowKind::Separator:
      FMode = pmtSeparator;
      break;
    case TMenuRowKind::Header:
      FMode = pmtHeader;
      break;
    default:
      FMode = pmtNormal;
      break;
  }
}

}  // namespace KyMenu2Classes
