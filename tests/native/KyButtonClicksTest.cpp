#include "kit/model/ButtonClicks.h"

#include <gtest/gtest.h>

namespace {

// The button's left-button messages as Windows sends them: 'p' a press, 'd' the double-click
// press that replaces a double-click's second press, 'r' a release inside, 'o' one outside.
TEST(KyButtonClicks, ADoubleClickClicksOnceWithoutFastClickAndTwiceWithIt) {
  struct TCase {
    const char* Name;
    const char* Messages;
    bool FastClick;
    int Clicks;
    int DoubleClicks;
  } cases[] = {
      {"a click", "pr", false, 1, 0},
      {"a click, fast", "pr", true, 1, 0},
      {"released outside", "po", false, 0, 0},
      {"a double-click", "prdr", false, 1, 0},
      {"a double-click, fast", "prdr", true, 2, 1},
      {"the second press released outside", "prdo", true, 2, 1},
      // After a double-click Windows starts a new pair: the third press is a plain one.
      {"a triple click", "prdrpr", false, 2, 0},
      {"a triple click, fast", "prdrpr", true, 3, 1},
      {"two double-clicks", "prdrprdr", false, 2, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    kit::TButtonClicks clicks;
    int clicked = 0, doubleClicked = 0;
    for (const char* m = c.Messages; *m; ++m) {
      kit::TButtonFired fired;
      if (*m == 'p') clicks.Press();
      if (*m == 'd') fired = clicks.DoublePress(c.FastClick);
      if (*m == 'r' || *m == 'o') fired = clicks.Release(*m == 'r');
      clicked += fired.Click;
      doubleClicked += fired.DoubleClick;
    }
    EXPECT_EQ(clicked, c.Clicks);
    EXPECT_EQ(doubleClicked, c.DoubleClicks);
  }
}

}  // namespace
