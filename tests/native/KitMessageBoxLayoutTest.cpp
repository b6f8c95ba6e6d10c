#include <gtest/gtest.h>

#include "kit/model/CheckBoxLayout.h"
#include "kit/model/MessageBoxLayout.h"
#include "platform/TextConvert.h"

namespace {

TEST(MessageBoxLayout, IconTitleBodyAndTheMinimumHeight) {
  TMessageBoxLayoutInput in;
  in.IconWidth = in.IconHeight = 48;
  in.BodyHeight = 20;
  const TMessageBoxLayout with = MessageBoxLayout(in);
  EXPECT_EQ(with.Icon, TRect::Bounds(8, 8, 48, 48));
  EXPECT_EQ(with.Title, TRect::Bounds(64, 8, 477 - 64 - 8, 22));
  EXPECT_EQ(with.Body.Top, 8 + 22 + 8);
  EXPECT_EQ(with.ClientHeight, 58 + 16 + 45 + 41);

  in.IconWidth = in.IconHeight = 0;
  in.BodyHeight = 0;
  const TMessageBoxLayout bare = MessageBoxLayout(in);
  EXPECT_EQ(bare.Title, TRect::Bounds(8, 4, 477 - 8 - 4, 22)) << "narrower margin without an icon";
  EXPECT_EQ(bare.ClientHeight, 140) << "136 is raised to the minimum";

  in.BodyHeight = 200;
  EXPECT_EQ(MessageBoxLayout(in).ClientHeight, 4 + 22 + 8 + 200 + 16 + 45 + 41);
}

TEST(MessageBoxLayout, TheListIs25PerEntryAndAtMost150) {
  TMessageBoxLayoutInput in;
  in.IconWidth = in.IconHeight = 48;
  in.BodyHeight = 40;
  in.FooterHeight = 20;
  in.ShowList = true;
  for (auto [count, height] : {std::pair{10, 150}, {3, 75}, {6, 150}, {0, 0}}) {
    SCOPED_TRACE(count);
    in.ListCount = count;
    const TMessageBoxLayout layout = MessageBoxLayout(in);
    EXPECT_EQ(layout.List.Height(), height);
    EXPECT_EQ(layout.List.Top, layout.Body.Bottom + 16);
    EXPECT_EQ(layout.Footer.Top, layout.List.Bottom + 16);
    EXPECT_EQ(layout.ClientHeight, std::max(140, layout.Footer.Bottom + 16 + 45 + 41));
  }
}

TEST(MessageBoxLayout, TheListMarkerSplitsTheBodyOnlyWithAList) {
  const TMessageBoxText split = SplitMessageBoxContent(L"Failed:%(LIST)%Try again.", true);
  EXPECT_TRUE(split.ShowList);
  EXPECT_EQ(split.Body, L"Failed:");
  EXPECT_EQ(split.Footer, L"Try again.");
  const TMessageBoxText noList = SplitMessageBoxContent(L"Failed:%(LIST)%Try again.", false);
  EXPECT_FALSE(noList.ShowList);
  EXPECT_EQ(noList.Body, L"Failed:%(LIST)%Try again.") << "the marker stays visible as text";
  const TMessageBoxText noMarker = SplitMessageBoxContent(L"Plain body", true);
  EXPECT_FALSE(noMarker.ShowList);
  EXPECT_EQ(noMarker.Body, L"Plain body");
  EXPECT_EQ(SplitMessageBoxContent(L"a%(LIST)%b%(LIST)%c", true).Footer, L"b%(LIST)%c");
}

TEST(MessageBoxLayout, ButtonsSitRightToLeftAndTheKeysAnswer) {
  EXPECT_EQ(MessageBoxButtonLefts(477, {100, 100}), (std::vector<int>{377, 277}));
  EXPECT_EQ(MessageBoxButtonLefts(477, {100}), (std::vector<int>{377}));
  EXPECT_EQ(MessageBoxKeyAction(0x0D), TMessageBoxKey::DefaultButton);
  EXPECT_EQ(MessageBoxKeyAction(0x1B), TMessageBoxKey::Close);
  EXPECT_EQ(MessageBoxKeyAction(0x20), TMessageBoxKey::None);
}

TEST(CheckBoxLayout, EveryPlacementOfPictureGlyphAndCaption) {
  struct TCase {
    TCheckBoxPosition Position;
    bool Glyph;
    TGlyphPosition GlyphPosition;
    TCheckBoxLayout Expected;
  } cases[] = {
      {cbpLeft, false, gpBeforeCheckBox, {0, 0, 28, 0, 4}},
      {cbpLeft, true, gpBeforeCheckBox, {0, 20, 48, 0, 4}},
      {cbpLeft, true, gpAfterCheckBox, {28, 0, 48, 0, 4}},
      {cbpRight, false, gpBeforeCheckBox, {0, 136, 4, 32, 28}},
      {cbpRight, true, gpBeforeCheckBox, {4, 136, 24, 32, 28}},
      {cbpRight, true, gpAfterCheckBox, {140, 116, 4, 52, 48}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Position << c.Glyph << c.GlyphPosition);
    TCheckBoxLayoutInput in;
    in.Position = c.Position;
    in.HaveGlyph = c.Glyph;
    in.GlyphPosition = c.GlyphPosition;
    in.BorderMargin = 0;
    in.CaptionMargin = 4;
    in.PictureWidth = 24;
    in.GlyphWidth = 16;
    in.ClientWidth = 160;
    const TCheckBoxLayout l = CheckBoxLayout(in, true);
    EXPECT_EQ(l.GlyphX, c.Expected.GlyphX);
    EXPECT_EQ(l.PictureX, c.Expected.PictureX);
    EXPECT_EQ(l.CaptionLeft, c.Expected.CaptionLeft);
    EXPECT_EQ(l.CaptionRightReserve, c.Expected.CaptionRightReserve);
    EXPECT_EQ(l.AutoSizeExtra, c.Expected.AutoSizeExtra);
    const TCheckBoxLayout none = CheckBoxLayout(in, false);
    EXPECT_EQ(none.CaptionLeft, 0) << "without pictures the caption starts at the left edge";
  }
}

TEST(CheckBoxLayout, ClicksOnRadioBoxesAndTheAnimationClock) {
  EXPECT_TRUE(CheckBoxClickChanges(true, ctCheckBox, false));
  EXPECT_FALSE(CheckBoxClickChanges(false, ctCheckBox, false));
  EXPECT_TRUE(CheckBoxClickChanges(true, ctRadioBox, true));
  EXPECT_FALSE(CheckBoxClickChanges(true, ctRadioBox, false));
  // Five frames: count, frames 2..5, end at the sixth tick.
  std::vector<TGifTick> ticks;
  int count = 0;
  for (;;) {
    const TGifTick tick = CheckBoxGifTick(count, 5);
    ticks.push_back(tick);
    if (tick == TGifTick::End) break;
    ++count;
  }
  EXPECT_EQ(ticks.size(), 6u);
  EXPECT_EQ(ticks[0], TGifTick::CountOnly);
  EXPECT_EQ(ticks[1], TGifTick::NextFrame);
}

}  // namespace

namespace {

// Every character 10 pixels wide.
class TTenPixels : public TTextMeasurer {
 public:
  int TextWidth(const std::wstring& text) override { return int(text.size()) * 10; }
};

std::wstring Visible(std::wstring text) {
  std::erase(text, L' ');
  return text;
}

}  // namespace

// A failure line longer than the list is wide is wrapped, never cut: at a space or after a
// backslash, whichever keeps more on the row, else inside the word; later rows are indented.
TEST(MessageBoxLayout, ListEntriesAreWrappedToTheWidthWithNothingCut) {
  TTenPixels measurer;
  using TRows = std::vector<TMessageBoxListRow>;
  const struct {
    std::vector<std::wstring> Entries;
    int Width;
    TRows Rows;
  } cases[] = {
      {{L"short", L""}, 100, TRows{{L"short", 0, false}, {L"", 1, false}}},
      {{L"one two three"}, 80, TRows{{L"one two", 0, false}, {L"three", 0, true}}},
      {{L"HKCU\\Software\\Corvane"},
       120,
       TRows{{L"HKCU\\", 0, false}, {L"Software\\", 0, true}, {L"Corvane", 0, true}}},
      {{L"a: HKLM\\X\\Y is bad"}, 100, TRows{{L"a: HKLM\\X\\", 0, false}, {L"Y is bad", 0, true}}},
      {{L"abcdefghij"}, 50, TRows{{L"abcde", 0, false}, {L"fgh", 0, true}, {L"ij", 0, true}}},
      {{L"x", L"y"}, 0, TRows{{L"x", 0, false}, {L"y", 1, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Entries[0]));
    EXPECT_EQ(WrapMessageBoxList(c.Entries, c.Width, TDpiScale(), measurer), c.Rows);
  }

  // The indent is drawn at the scale, so the rows after the first leave that much room: at 144
  // dpi 24 pixels, where the 96-dpi 16 would let the row run under the list's edge.
  const std::wstring failure =
      L"Telemetry: HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection\\AllowTelemetry: "
      L"the value is of type REG_SZ (8 bytes), not REG_DWORD";
  for (const int dpi : {96, 144, 192}) {
    const TDpiScale scale(dpi);
    for (const int width : {60, 200, 390, 2000}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(width) + " px");
      const TRows rows = WrapMessageBoxList({failure}, width, scale, measurer);
      std::wstring joined;
      for (const TMessageBoxListRow& row : rows) {
        const int room = row.Continued ? width - scale.Scale(kMessageBoxListIndent) : width;
        EXPECT_LE(measurer.TextWidth(row.Text), std::max(room, 10)) << ToUtf8(row.Text);
        joined += row.Text;
      }
      EXPECT_EQ(Visible(joined), Visible(failure));
    }
  }
  // A 70-px word after the indent fits a list 86 px wide at 96 dpi (16 px indent), not at 144.
  EXPECT_EQ(WrapMessageBoxList({L"aaaa bbbbbbb"}, 86, TDpiScale(96), measurer),
            (TRows{{L"aaaa", 0, false}, {L"bbbbbbb", 0, true}}));
  EXPECT_EQ(WrapMessageBoxList({L"aaaa bbbbbbb"}, 86, TDpiScale(144), measurer),
            (TRows{{L"aaaa", 0, false}, {L"bbbbbb", 0, true}, {L"b", 0, true}}));
}
