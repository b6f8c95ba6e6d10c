// Line breaking and space stretching of the justified label, against any text measurer, so the
// same rules serve the window (a device context) and the tests (a fake font).
#pragma once

#include <string>
#include <vector>

// Widths of text in pixels in the label's font.
class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual int TextWidth(const std::wstring& text) = 0;
  // The widths of the text's first 1, 2, ... size() characters. Wrapping asks for these rather
  // than measuring every longer piece apart: a measurer that gets them all in one call (a device
  // context does) makes a line's wrapping one call.
  virtual std::vector<int> PrefixWidths(const std::wstring& text);
};

// One laid-out line: Width extra pixels shared by Count gaps (0 and 0 for a line drawn as it is).
class TKyLine {
 public:
  TKyLine(std::wstring AStr, int AWidth, int ACount)
      : FWidth(AWidth), FCount(ACount), FLine(std::move(AStr)) {}

  int Width() const { return FWidth; }
  int Count() const { return FCount; }
  const std::wstring& Line() const { return FLine; }
  // Extra pixels for gap Pos (0 = the rightmost gap as the drawing walks leftwards).
  int SpaceAdd(int Pos) const;

 private:
  int FWidth;
  int FCount;
  std::wstring FLine;
};

// Wraps the text to the width: every wrapped line is stretched to the full width, lines ended
// by a line break and the last line are not. Tabs count as spaces.
std::vector<TKyLine> SplitLines(std::wstring text, int width, TTextMeasurer& measurer);

// The text a justified label lays out: its lines joined with line breaks (CR LF), or its caption
// when it has no lines.
std::wstring JustifiedText(const std::vector<std::wstring>& lines, const std::wstring& caption);

// The height the text takes wrapped to the width: one line height for every line SplitLines
// makes (at least one, for an empty text too).
int JustifiedHeight(const std::wstring& text, int width, int lineHeight, TTextMeasurer& measurer);

// The advance of each character for drawing a line justified: `extents` are the cumulative
// right edges of the first extents.size() characters of line.Line().
std::vector<int> JustifiedAdvances(const TKyLine& line, const std::vector<int>& extents);
