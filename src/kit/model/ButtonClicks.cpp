#include "kit/model/ButtonClicks.h"

namespace kit {

TButtonFired TButtonClicks::DoublePress(bool fastClick) {
  FSecondPress = true;
  return {fastClick, fastClick};
}

TButtonFired TButtonClicks::Release(bool inside) {
  const bool second = FSecondPress;
  FSecondPress = false;
  return {inside && !second, false};
}

}  // namespace kit
