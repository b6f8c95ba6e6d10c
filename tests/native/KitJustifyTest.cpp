#include <gtest/gtest.h>

#include <numeric>

#include "kit/model/JustifyLines.h"

namespace {

// Every character 10 pixels wide, a space 4.
class TFakeMeasurer : public TTextMeasurer {
 public:
  int TextWidth(const std::wstring& text) override {
    int width = 0;
    for (wchar_t c : text) width += c == L' ' ? 4 : 10;
    return width;
  }
};

struct TExpectedLine {
  std::wstring Text;
  int Width;
  int Count;
};

void ExpectLines(const std::vector<TKyLine>& lines, const std::vector<TExpectedLine>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].Line(), expected[i].Text);
    EXPECT_EQ(lines[i].Width(), expected[i].Width);
    EXPECT_EQ(lines[i].Count(), expected[i].Count);
  }
}

TEST(JustifyLabel, SpaceAddSharesTheExtraPixelsOverTheGaps) {
  const TKyLine line(L"a b c d e", 10, 4);
  const std::vector<int> got = {line.SpaceAdd(0), line.SpaceAdd(1), line.SpaceAdd(2),
                                line.SpaceAdd(3)};
  EXPECT_EQ(got, (std::vector<int>{2, 2, 3, 2}));
  EXPECT_EQ(line.SpaceAdd(-3), 2);

  struct TCase {
    int Width, Count, Grown;
  } cases[] = {{12, 4, 12}, {7, 3, 6}, {0, 5, 0}, {5, 0, 0}, {25, 1, 25}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "/" << c.Count);
    const TKyLine l(L"", c.Width, c.Count);
    int grown = 0;
    for (int gap = 0; gap < c.Count; ++gap) grown += l.SpaceAdd(gap);
    EXPECT_EQ(grown, c.Grown) << "full width when the count divides it, one pixel less otherwise";
  }
}

TEST(JustifyLabel, SplitLinesWrapsAtSpacesAndLeavesTheLastLineAsItIs) {
  TFakeMeasurer measurer;
  // 'aa bb cc' is 68 px with its trailing space 72; 'aa bb cc d' 82 px.
  ExpectLines(SplitLines(L"aa bb cc dd", 75, measurer), {{L"aa bb cc", 7, 2}, {L"dd", 0, 0}});
  ExpectLines(SplitLines(L"aa\tbb cc dd", 75, measurer), {{L"aa bb cc", 7, 2}, {L"dd", 0, 0}});
  ExpectLines(SplitLines(L"short", 200, measurer), {{L"short", 0, 0}});
  ExpectLines(SplitLines(L"", 200, measurer), {{L"", 0, 0}});
}

TEST(JustifyLabel, ALineBreakEndsALineUnstretchedAndTheGapsStartAfresh) {
  TFakeMeasurer measurer;
  ExpectLines(SplitLines(L"aa bb\r\ncc dd ee ff", 75, measurer),
              {{L"aa bb", 0, 0}, {L"cc dd ee", 7, 2}, {L"ff", 0, 0}});
  ExpectLines(SplitLines(L"one\rtwo", 200, measurer), {{L"one", 0, 0}, {L"two", 0, 0}});
}

TEST(JustifyLabel, AWordWiderThanTheLineIsCutWhereItStopsFitting) {
  TFakeMeasurer measurer;
  // The over-long piece keeps its extra character; the drawing shows only what fits.
  const std::vector<TKyLine> lines = SplitLines(L"abcdefgh", 30, measurer);
  ExpectLines(lines, {{L"abcd", 0, 0}, {L"defg", 0, 0}, {L"gh", 0, 0}});
  // narrower than one character: still ends
  EXPECT_FALSE(SplitLines(L"abc def", 3, measurer).empty());
}

TEST(JustifyLabel, JustifiedAdvancesFillTheWidthExactly) {
  TFakeMeasurer measurer;
  const std::vector<TKyLine> lines = SplitLines(L"aa bb cc dd ee ff", 90, measurer);
  ASSERT_GE(lines.size(), 2u);
  const TKyLine& first = lines[0];
  ASSERT_GT(first.Count(), 0);
  std::vector<int> extents;
  int right = 0;
  for (wchar_t c : first.Line()) extents.push_back(right += c == L' ' ? 4 : 10);
  const std::vector<int> advances = JustifiedAdvances(first, extents);
  EXPECT_EQ(std::accumulate(advances.begin(), advances.end(), 0), 90)
      << "the line ends flush at the right edge";
  EXPECT_EQ(advances[0], 10);
}

TEST(JustifyLabel, HeightIsOneLineHeightPerLaidOutLine) {
  TFakeMeasurer measurer;
  struct TCase {
    const wchar_t* Text;
    int Width;
    int Height;
  } cases[] = {
      {L"", 200, 17},                       // an empty label still takes one line
      {L"short", 200, 17},                  // fits
      {L"aa bb cc dd", 75, 34},             // wraps once
      {L"aa bb cc dd", 68, 34},             // 'aa bb cc' exactly fits
      {L"aa bb cc dd", 67, 34},             // one pixel less: 'aa bb' and 'cc dd'
      {L"aa bb cc dd", 40, 68},             // a word a line
      {L"aa bb\r\ncc dd ee ff", 75, 51},    // a line break ends a line
      {L"aa bb\r\n\r\ncc", 200, 51},        // an empty line between breaks counts
      {L"abcdefgh", 30, 51},                // a long word is cut
      {L"aa bb cc dd ee ff gg", 1000, 17},  // wide: one line
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << testing::PrintToString(std::wstring(c.Text)) << " in " << c.Width);
    EXPECT_EQ(JustifiedHeight(c.Text, c.Width, 17, measurer), c.Height);
  }
}

TEST(JustifyLabel, TheTextIsTheLinesJoinedOrElseTheCaption) {
  EXPECT_EQ(JustifiedText({}, L"caption"), L"caption");
  EXPECT_EQ(JustifiedText({L"one"}, L"caption"), L"one");
  EXPECT_EQ(JustifiedText({L"one", L"", L"two"}, L"caption"), L"one\r\n\r\ntwo");
}

}  // namespace
