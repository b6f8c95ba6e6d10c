// The Windows-version view's check box after a change of DPI (apart from the main window's test:
// the kit's check box and the tree cannot share a source file).
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ViewTestSupport.h"
#include "kit/KyCheckBox.h"
#include "shell/Pictures.h"
#include "shell/UntFrameWin10.h"

namespace {

TEST(DpiChangeCheckBox, TakesBothPicturesAsMadeForTheNewScaleAndBack) {
  EnsureApplication();
  const TScaleScope designed(TDpiScale::DesignDpi);
  TFakeHost host;
  std::unique_ptr<TForm> form = MakeForm(693, 564);
  TFrameWin10& view = form->Own<TFrameWin10>(host);
  for (const int dpi : {144, 192, 96}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const TDpiScale from = ProgramScale(), to(dpi);
    SetProgramScale(to);
    form->ChangeScale(from, to);
    const KyCheckBox::TLookAndFeel& look = view.cWin10.LookAndFeel();
    const int size = to.Scale(picCheckboxChecked.Width);
    EXPECT_EQ(look.ImgChecked.Width(), size);
    EXPECT_EQ(look.ImgChecked.Height(), size);
    EXPECT_EQ(look.ImgUnchecked.Width(), size);
  }
}

}  // namespace
