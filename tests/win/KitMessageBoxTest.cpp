// The kit's message box: answers by button and by key, layout, texts and icons, and its close
// button painted into memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "ProgramFonts.h"
#include "UiTestSupport.h"
#include "kit/KyButton2.h"
#include "kit/KyCaptionBar2.h"
#include "kit/KyMessageBox.h"
#include "ui/GdiHandles.h"
#include "ui/Timer.h"

namespace {

enum class TAnswer { Yes, No, Enter, Escape, CloseButton };

struct KitMessageBox : testing::Test {
  void SetUp() override { EnsureApplication(); }

  // Answers the next box once it is up (a timer that ticks inside the box's modal loop), and
  // records what it looked like.
  // A box that the answer did not close is closed a few seconds later, so a failing answer
  // fails its test instead of hanging the suite.
  void AnswerWith(TAnswer answer) {
    pending = answer;
    box.OnBoxShown = [this](TFrmKyMessageBox& form) {
      shown = &form;
      answerTimer.SetInterval(100);
      answerTimer.OnTimer = [this] {
        // On a busy machine this timer can come first; answer once the box has its final layout.
        if (shown->TimerSize.Enabled()) return;
        answerTimer.SetEnabled(false);
        Answer();
      };
      answerTimer.SetEnabled(true);
      fallbackTimer.SetInterval(5000);
      fallbackTimer.OnTimer = [this] {
        fallbackTimer.SetEnabled(false);
        ADD_FAILURE() << "the answer did not close the box";
        shown->Close();
      };
      fallbackTimer.SetEnabled(true);
    };
  }
  void Answer() {
    TFrmKyMessageBox& form = *shown;
    clientHeight = form.ClientHeight();
    clientWidth = form.ClientWidth();
    if (TNoFocusListBox* list = form.BodyList()) {
      listHeight = list->Height();
      listRows = list->Items();
      // How far the widest row's text reaches past the list's right edge (its bar and margin
      // before the text, a continued row's indent) in the list's own font.
      TWindowDc dc(list->Handle());
      const TSelectObject font(dc.Get(), list->Font().Handle());
      listOverflow = INT_MIN;
      for (const std::wstring& row : listRows) {
        SIZE size{};
        GetTextExtentPoint32W(dc.Get(), row.c_str(), int(row.size()), &size);
        const int indent = &row == &listRows.front() ? 0 : 16;
        listOverflow = std::max(listOverflow, 8 + indent + int(size.cx) - list->ClientWidth());
      }
    }
    if (form.Body()) bodyBottom = form.Body()->Top() + form.Body()->Height();
    for (TControl* control : form.pBottom.Controls())
      if (auto* button = dynamic_cast<TKyButton2*>(control)) buttonLefts.push_back(button->Left());
    // The button clicks only when the cursor is over it as the mouse button goes up.
    auto click = [](TKyButton2& button) {
      const TPoint centre = button.ClientToScreen({button.Width() / 2, button.Height() / 2});
      SetCursorPos(centre.X, centre.Y);
      button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
      button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    };
    std::vector<TKyButton2*> buttons;
    for (TControl* control : form.pBottom.Controls())
      if (auto* button = dynamic_cast<TKyButton2*>(control)) buttons.push_back(button);
    switch (pending) {
      case TAnswer::Yes:
        click(*buttons.at(0));
        break;
      case TAnswer::No:
        click(*buttons.at(1));
        break;
      case TAnswer::Enter:
        form.Perform(WM_KEYDOWN, VK_RETURN);
        break;
      case TAnswer::Escape:
        form.Perform(WM_KEYDOWN, VK_ESCAPE);
        break;
      case TAnswer::CloseButton:
        form.Close();
        break;
    }
  }
  void TearDown() override {
    answerTimer.SetEnabled(false);
    fallbackTimer.SetEnabled(false);
  }

  TKyMessageBox box;
  TFrmKyMessageBox* shown = nullptr;
  TAnswer pending = TAnswer::Escape;
  TTimer answerTimer;
  TTimer fallbackTimer;
  int bodyBottom = -1;
  int clientHeight = 0;
  int clientWidth = 0;
  int listHeight = -1;
  std::vector<std::wstring> listRows;
  int listOverflow = 0;
  std::vector<int> buttonLefts;
};

TEST_F(KitMessageBox, QuestionIsTrueOnlyForTheFirstButton) {
  struct TCase {
    TAnswer Answer;
    bool Expected;
  } cases[] = {{TAnswer::Yes, true},
               {TAnswer::No, false},
               {TAnswer::Enter, true},
               {TAnswer::Escape, false},
               {TAnswer::CloseButton, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Answer));
    shown = nullptr;
    buttonLefts.clear();
    AnswerWith(c.Answer);
    EXPECT_EQ(box.Question(L"Reload Program", L"Reload now?", nullptr), c.Expected);
    EXPECT_EQ(buttonLefts, (std::vector<int>{377, 277})) << "Yes flush right, No to its left";
    EXPECT_EQ(clientWidth, 477);
    EXPECT_GE(clientHeight, 140);
  }
}

TEST_F(KitMessageBox, TheListIs150HighWithTenEntriesAnd75WithThree) {
  for (auto [count, height] : {std::pair{10, 150}, {3, 75}}) {
    SCOPED_TRACE(count);
    std::vector<std::wstring> list;
    for (int i = 0; i < count; ++i) list.push_back(L"Probe " + std::to_wstring(i));
    shown = nullptr;
    AnswerWith(TAnswer::Escape);
    box.Question(L"Failures", L"These failed:%(LIST)%Try again later.", nullptr, &list);
    EXPECT_EQ(listHeight, height);
  }
}

// A failure line naming a value of the wrong type is far wider than the list: it is wrapped
// into rows that each fit, and every character of it is shown.
TEST_F(KitMessageBox, AListEntryWiderThanTheListIsWrappedWithNothingCut) {
  const std::wstring entry =
      L"Telemetry: HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection\\AllowTelemetry: "
      L"the value is of type REG_SZ (8 bytes), not REG_DWORD";
  const std::vector<std::wstring> list{entry};
  AnswerWith(TAnswer::Escape);
  box.Error(L"Failures", L"These failed:%(LIST)%The others were handled.", nullptr, &list);
  ASSERT_GE(listRows.size(), 3u) << "one entry, several rows";
  EXPECT_LE(listOverflow, 0) << "a row runs past the list's edge";
  std::wstring joined;
  for (const std::wstring& row : listRows) joined += row;
  auto visible = [](std::wstring text) {
    std::erase(text, L' ');
    return text;
  };
  EXPECT_EQ(visible(joined), visible(entry));
  EXPECT_EQ(listHeight, int(listRows.size()) * 25);
}

TEST_F(KitMessageBox, TheBoxIsAsHighAsItsTextButNeverLowerThan140) {
  // Caption bar 41, bottom bar 45, 16 below the last text.
  AnswerWith(TAnswer::Enter);
  box.ShowMessage(L"", nullptr);
  EXPECT_GE(clientHeight, 140) << "an empty message without an icon";
  EXPECT_EQ(clientHeight, std::max(140, bodyBottom + 16 + 45 + 41));
  EXPECT_EQ(buttonLefts, (std::vector<int>{377}));

  const int emptyHeight = clientHeight;
  AnswerWith(TAnswer::Enter);
  std::wstring words;
  for (int i = 0; i < 80; ++i) words += L"several words that wrap ";
  box.Information(L"Several lines", words, nullptr);
  ASSERT_GT(bodyBottom, 0);
  EXPECT_GT(clientHeight, emptyHeight) << "a long text was cut";
  EXPECT_EQ(clientHeight, std::max(140, bodyBottom + 16 + 45 + 41));
}

// A box built as the component builds it, laid out but not shown, for its parts to be painted.
struct KitMessageBoxPainted : testing::Test {
  void SetUp() override { EnsureApplication(); }
  std::unique_ptr<TFrmKyMessageBox> Built(const std::wstring& title) {
    item.Caption() = L"Warning";
    item.Title() = title;
    item.AddButton(L"OK");
    std::unique_ptr<TFrmKyMessageBox> form = box.build(&item, nullptr, nullptr);
    form->AlignControls();
    form->processResize();
    return form;
  }

  TKyMessageBox box;
  TKyMessageBoxItem item;
};

bool Light(TColor color) { return (color & 0xFF) > 0x90 && ((color >> 16) & 0xFF) > 0x90; }

TEST_F(KitMessageBoxPainted, TheCloseButtonShowsAWhiteCrossOnTheBar) {
  std::unique_ptr<TFrmKyMessageBox> form = Built(L"Title");
  TKyCaptionBar2& bar = form->NCA;
  bar.LayoutButtons();
  const TRect close = bar.Buttons(0).Rect();
  ASSERT_EQ(close, TRect::Bounds(477 - 45, 0, 45, 41));
  const TBitmap painted = PaintToBitmap(bar);
  // The 10 x 10 glyph sits centred: its corner at 45 div 2 - 5, 41 div 2 - 5.
  const int x0 = close.Left + 17, y0 = 15;
  for (int i = 1; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Light(PixelColor(painted, x0 + i, y0 + i))) << "the falling stroke";
    EXPECT_TRUE(Light(PixelColor(painted, x0 + 9 - i, y0 + i))) << "the rising stroke";
  }
  for (auto [x, y] : {std::pair{x0 + 4, y0}, {x0, y0 + 4}, {x0 + 9, y0 + 4}, {x0 + 4, y0 + 9}})
    EXPECT_EQ(PixelColor(painted, x, y), RgbHex(0x1B2530)) << "between the arms: " << x << "," << y;
  EXPECT_EQ(PixelColor(painted, close.Left + 3, 3), RgbHex(0x1B2530)) << "not hovered";
}

}  // namespace
