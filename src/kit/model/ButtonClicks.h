// Which of the button's events its left-button messages fire. A double-click arrives as press,
// release, double-click press, release: the double-click press stands in for the second press,
// and the release that ends it has clicked already (FastClick) or must not click at all.
#pragma once

namespace kit {

struct TButtonFired {
  bool Click = false;
  bool DoubleClick = false;
};

class TButtonClicks {
 public:
  void Press() { FSecondPress = false; }
  // FastClick: a click and a double-click; otherwise nothing.
  TButtonFired DoublePress(bool fastClick);
  // A click when released inside, unless this release ends a double-click's second press.
  TButtonFired Release(bool inside);

 private:
  bool FSecondPress = false;
};

}  // namespace kit
