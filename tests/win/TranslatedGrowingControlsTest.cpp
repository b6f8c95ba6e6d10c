// The controls that grow to their translated texts, in every shipped language: the probes view's
// bar buttons and the action menu. (The tree's units cannot share a file with the check box's:
// their enumerations share a value name.)
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "TranslatedTexts.h"
#include "UiTestSupport.h"
#include "kit/KyButton2.h"
#include "kit/KyPanel2.h"
#include "kit/UntMenu2WrapperForm.h"
#include "platform/TextConvert.h"
#include "shell/UntFrameProbes.h"
#include "shell/UntMain.h"
#include "ui/Font.h"
#include "ui/ImageList.h"

namespace {

// The bar buttons grow to their captions: each caption then has its room, and at the window's
// smallest width the three still stand apart inside the bar.
TEST_F(TranslatedTextsFit, BarButtonsGrowToTheirCaptionsAndStayApart) {
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    Load(language);
    TFakeMainWindow main;
    TImageList images{16, 16};
    const std::unique_ptr<TForm> form = MakeForm(590, 460);
    TFrameProbes probes(form.get(), main, images);
    main.View = &probes;
    form->Show();
    // The view lays its bar out when its size changes.
    form->SetWidth(form->Width() + 1);
    form->SetWidth(form->Width() - 1);
    TKyButton2* buttons[] = {&probes.RefreshButton(), &probes.RestoreButton(), &probes.FixButton()};
    for (TKyButton2* button : buttons) {
      const int needed = ScreenTextWidth(button->Font(), Drawn(button->Caption(), false));
      EXPECT_GE(button->CaptionRoom(), needed) << ToUtf8(button->Caption());
    }
    EXPECT_LE(buttons[0]->Left() + buttons[0]->Width(), buttons[1]->Left());
    EXPECT_LE(buttons[1]->Left() + buttons[1]->Width(), buttons[2]->Left());
    EXPECT_GE(buttons[0]->Left(), 0);
    EXPECT_LE(buttons[2]->Left() + buttons[2]->Width(), probes.BottomPanel().ClientWidth());
  }
}

// The action menu is as wide as its widest row: every row's caption ends inside the menu.
TEST_F(TranslatedTextsFit, ActionMenuRowsEndInsideTheMenu) {
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    Load(language);
    TFrmMain main;
    main.DoCreate();
    TKyPopupMenu2& menu = main.popActions;
    menu.Popup(0, 0);
    const TFrmMenu2Wrapper* wrapper = menu.Menu().MenuWrapper();
    ASSERT_TRUE(wrapper);
    int rows = 0;
    for (const auto& row : menu.Menu().Items()) {
      if (row->Mode() != pmtNormal && row->Mode() != pmtCheckbox) continue;
      ++rows;
      EXPECT_LE(wrapper->CaptionLeft() + ScreenTextWidth(menu.Font(), row->Caption()),
                wrapper->ClientWidth())
          << ToUtf8(row->Caption());
    }
    EXPECT_GE(rows, 5);
    menu.Menu().Close();
  }
}

}  // namespace
