#include "kit/model/MessageBoxLayout.h"

#include <algorithm>

namespace {
constexpr unsigned kReturnKey = 0x0D;
constexpr unsigned kEscapeKey = 0x1B;
constexpr int kListMaxHeight = 150;
}  // namespace

TMessageBoxText SplitMessageBoxContent(const std::wstring& content, bool haveList) {
  const size_t at = haveList ? content.find(kMessageBoxListMarker) : std::wstring::npos;
  if (at == std::wstring::npos) return {content, {}, false};
  const size_t markerLength = std::char_traits<wchar_t>::length(kMessageBoxListMarker);
  return {content.substr(0, at), content.substr(at + markerLength), true};
}

TMessageBoxLayout MessageBoxLayout(const TMessageBoxLayoutInput& input) {
  TMessageBoxLayout layout;
  const auto px = [&input](int at96) { return input.Scale.Scale(at96); };
  const bool haveIcon = input.IconWidth > 0 && input.IconHeight > 0;
  const int margin = px(haveIcon ? 8 : 4);
  layout.Icon = TRect::Bounds(margin, margin, input.IconWidth, input.IconHeight);
  const int textLeft = 2 * margin + input.IconWidth;
  const int textWidth = input.ClientWidth - textLeft - margin;
  layout.Title = TRect::Bounds(textLeft, margin, textWidth, input.TitleHeight);
  layout.Body = TRect::Bounds(textLeft, layout.Title.Bottom + px(8), textWidth, input.BodyHeight);
  TRect last = layout.Body;
  if (input.ShowList) {
    const int listHeight = std::min(input.ListCount * input.ListItemHeight, px(kListMaxHeight));
    layout.List = TRect::Bounds(textLeft, layout.Body.Bottom + px(16), textWidth, listHeight);
    layout.Footer =
        TRect::Bounds(textLeft, layout.List.Bottom + px(16), textWidth, input.FooterHeight);
    last = layout.Footer;
  }
  layout.ClientHeight =
      std::max(last.Bottom + px(16) + input.BottomHeight + input.CaptionHeight, input.MinHeight);
  return layout;
}

namespace {

// Characters of text that the next row takes, and where the row after it starts.
struct TBreak {
  size_t Length;
  size_t Next;
};

TBreak BreakRow(const std::wstring& text, int width, TTextMeasurer& measurer) {
  const std::vector<int> widths = measurer.PrefixWidths(text);
  if ((widths.empty() ? 0 : widths.back()) <= width) return {text.size(), text.size()};
  size_t fits = 1;
  while (fits < text.size() && widths[fits] <= width) ++fits;
  const size_t space = text.find_last_of(L' ', fits);
  const size_t slash = text.find_last_of(L"\\/", fits - 1);
  const size_t afterSpace = space == std::wstring::npos || space == 0 ? 0 : space;
  const size_t afterSlash = slash == std::wstring::npos ? 0 : slash + 1;
  if (afterSlash == 0 && afterSpace == 0) return {fits, fits};
  if (afterSlash > afterSpace) return {afterSlash, afterSlash};
  return {afterSpace, afterSpace + 1};
}

}  // namespace

std::vector<TMessageBoxListRow> WrapMessageBoxList(const std::vector<std::wstring>& entries,
                                                   int width, TDpiScale scale,
                                                   TTextMeasurer& measurer) {
  const int indent = scale.Scale(kMessageBoxListIndent);
  std::vector<TMessageBoxListRow> rows;
  for (size_t entry = 0; entry < entries.size(); ++entry) {
    std::wstring rest = entries[entry];
    bool continued = false;
    do {
      const int room = continued ? width - indent : width;
      const TBreak cut = BreakRow(rest, room, measurer);
      std::wstring line = rest.substr(0, cut.Length);
      while (!line.empty() && line.back() == L' ') line.pop_back();
      rows.push_back({line, int(entry), continued});
      rest.erase(0, cut.Next);
      while (!rest.empty() && rest.front() == L' ') rest.erase(0, 1);
      continued = true;
    } while (!rest.empty());
  }
  return rows;
}

std::vector<int> MessageBoxButtonLefts(int clientWidth, const std::vector<int>& widths) {
  std::vector<int> lefts;
  int left = clientWidth;
  int previousWidth = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    left = i == 0 ? clientWidth - widths[0] : left - previousWidth;
    previousWidth = widths[i];
    lefts.push_back(left);
  }
  return lefts;
}

TMessageBoxKey MessageBoxKeyAction(unsigned virtualKey) {
  if (virtualKey == kReturnKey) return TMessageBoxKey::DefaultButton;
  if (virtualKey == kEscapeKey) return TMessageBoxKey::Close;
  return TMessageBoxKey::None;
}
