#include "kit/KyLabelClasses.h"

namespace KyLabelClasses {

TKyLookAndFeel::TKyLookAndFeel() {
  FontNormal.SetName(L"Open Sans");
  FontNormal.SetHeight(13);
  FontNormal.SetColor(clBlack);
  FontNormal.SetQuality(fqClearType);
  FontHover = FontNormal;
}

}  // namespace KyLabelClasses
