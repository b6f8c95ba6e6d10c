// The bar buttons keep their designed width for a caption that fits and grow for a longer one
// (a translation), so that the caption is never cut.
#include <gtest/gtest.h>

#include "shell/model/BarButtons.h"

TEST(BarButtons, DesignedWidthUntilTheCaptionNeedsMore) {
  struct TCase {
    int Caption;
    int Width;
  };
  // "Refresh" measures 46 px in the button's font, "Popraw wszystko" about 105.
  const TCase cases[] = {{0, 100}, {46, 100}, {60, 100}, {61, 101}, {105, 145}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(BarButtons::Width(c.Caption), c.Width);
    EXPECT_GE(BarButtons::Width(c.Caption) - BarButtons::Margins - BarButtons::GlyphWidth,
              c.Caption);
  }
}
