#include "kit/model/JustifyLines.h"

#include <algorithm>
#include <cmath>

int TKyLine::SpaceAdd(int Pos) const {
  if (FCount == 0) return 0;
  const int base = FWidth / FCount;
  if (Pos <= 0) return base;
  const double fraction = static_cast<double>(FWidth) / FCount - base;
  return std::trunc(fraction * (Pos - 1)) < std::trunc(fraction * Pos) ? base + 1 : base;
}

std::vector<int> TTextMeasurer::PrefixWidths(const std::wstring& text) {
  std::vector<int> widths(text.size());
  for (size_t k = 0; k < text.size(); ++k) widths[k] = TextWidth(text.substr(0, k + 1));
  return widths;
}

std::vector<TKyLine> SplitLines(std::wstring s, int width, TTextMeasurer& measurer) {
  // Positions are 1-based, as the splitting rule counts them; Part(a, b) is s[a..b].
  const int n = static_cast<int>(s.size());
  std::replace(s.begin(), s.end(), L'\t', L' ');
  auto at = [&](int position) { return s[size_t(position - 1)]; };
  auto part = [&](int from, int to) {
    if (from < 1) from = 1;
    if (to > n) to = n;
    return to < from ? std::wstring() : s.substr(size_t(from - 1), size_t(to - from + 1));
  };
  // Every piece measured starts where the current line does: the rest of the text is measured
  // once per line, each piece's width read from it.
  int measuredFrom = 0;
  std::vector<int> widths;
  auto partWidth = [&](int from, int to) {
    if (from < 1) from = 1;
    if (to > n) to = n;
    if (to < from) return 0;
    if (from != measuredFrom) {
      widths = measurer.PrefixWidths(part(from, n));
      measuredFrom = from;
    }
    return widths[size_t(to - from)];
  };

  std::vector<TKyLine> lines;
  int start = 1;
  int gaps = -1;
  int lastSpace = 1;
  int i = 1;
  while (i < n) {
    const wchar_t c = at(i);
    if (c == L' ') {
      ++gaps;
      lastSpace = i;
      ++i;
    } else if (c == L'\r') {
      lines.emplace_back(part(start, i - 1), 0, 0);
      start = i + 1;
      if (start <= n && at(start) == L'\n') ++start;
      i = start;
      gaps = -1;
    } else {
      ++i;
    }
    if (partWidth(start, i) <= width) continue;
    const std::wstring upToSpace = part(start, lastSpace - 1);
    if (!upToSpace.empty()) {
      lines.emplace_back(upToSpace, width - partWidth(start, lastSpace - 1), gaps);
      start = lastSpace + 1;
      gaps = -1;
      i = start;
    } else {
      // A word wider than the line: it is cut where the drawing stops fitting characters.
      lines.emplace_back(part(start, i), 0, 0);
      start = i;
      gaps = -1;
    }
  }
  lines.emplace_back(part(start, i), 0, 0);
  return lines;
}

std::wstring JustifiedText(const std::vector<std::wstring>& lines, const std::wstring& caption) {
  if (lines.empty()) return caption;
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += L"\r\n";
    text += lines[i];
  }
  return text;
}

int JustifiedHeight(const std::wstring& text, int width, int lineHeight, TTextMeasurer& measurer) {
  return lineHeight * static_cast<int>(SplitLines(text, width, measurer).size());
}

std::vector<int> JustifiedAdvances(const TKyLine& line, const std::vector<int>& extents) {
  std::vector<int> advances(extents.size());
  if (extents.empty()) return advances;
  const std::wstring& text = line.Line();
  int gap = 0;
  for (size_t k = extents.size() - 1; k >= 1; --k) {
    const int own = extents[k] - extents[k - 1];
    if (text[k] == L' ') {
      advances[k] = own + line.SpaceAdd(gap);
      ++gap;
    } else {
      advances[k] = own;
    }
  }
  advances[0] = extents[0];
  return advances;
}
