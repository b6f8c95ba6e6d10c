#include "kit/KyButton2Classes.h"

namespace KyButton2Classes {

TFont DefaultBubbleFont() {
  TFont font;
  font.SetName(L"Open Sans Extrabold");
  font.SetHeight(14);
  font.SetQuality(fqClearType);
  return font;
}

}  // namespace KyButton2Classes
