#include "kit/model/MenuLayout.h"

#include <algorithm>

namespace {

std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  const size_t last = text.find_last_not_of(L' ');
  return text.substr(first, last - first + 1);
}

bool Selectable(const TMenuRow& row) {
  return row.Enabled && (row.Kind == TMenuRowKind::Normal || row.Kind == TMenuRowKind::Checkbox);
}

}  // namespace

TMenuCaption MenuCaption(const std::wstring& caption) {
  std::wstring text;
  for (wchar_t c : caption)
    if (c != L'&') text += c;
  text = Trimmed(text);
  if (text == L"-") return {text, TMenuRowKind::Separator};
  if (!text.empty() && text[0] == L'*') return {Trimmed(text.substr(1)), TMenuRowKind::Header};
  return {text, TMenuRowKind::Normal};
}

std::vector<TMenuRow> BuildMenuRows(const std::vector<TMenuSourceItem>& items) {
  std::vector<TMenuRow> rows;
  for (size_t index = 0; index < items.size(); ++index) {
    const TMenuSourceItem& item = items[index];
    const TMenuCaption caption = MenuCaption(item.Caption);
    if (!item.Visible && caption.Kind != TMenuRowKind::Separator) continue;
    TMenuRow row;
    row.Caption = caption.Text;
    row.Kind = caption.Kind;
    row.Source = static_cast<int>(index);
    row.Enabled = item.Enabled;
    row.ImageIndex = item.ImageIndex;
    if (row.Kind == TMenuRowKind::Normal && item.AutoCheck) {
      row.Kind = TMenuRowKind::Checkbox;
      row.Checked = item.Checked;
    }
    if (row.Kind == TMenuRowKind::Separator &&
        (rows.empty() || rows.back().Kind == TMenuRowKind::Separator))
      continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

TMenuGeometry MenuGeometry(int rowCount, int itemHeight, int margin, int imageWidth,
                           int maxCaptionWidth, int minWidth, int workAreaHeight, TDpiScale scale) {
  TMenuGeometry geometry;
  geometry.Height = rowCount * itemHeight + 2 * margin;
  geometry.Width = std::max(
      (imageWidth > 0 ? imageWidth + scale.Scale(8) : 0) + maxCaptionWidth + scale.Scale(16),
      minWidth);
  if (workAreaHeight < geometry.Height && itemHeight > 0) {
    geometry.ScrollVisible = true;
    geometry.MaxVisibleItems = (workAreaHeight - 2 * margin) / itemHeight;
    geometry.Height = geometry.MaxVisibleItems * itemHeight + 2 * margin;
  }
  return geometry;
}

TPoint PlaceMenu(TPoint requested, int width, int height, const TRect& workArea, bool stayAligned) {
  if (stayAligned) return requested;
  if (requested.X + width > workArea.Right) requested.X = workArea.Right - width;
  if (requested.Y + height > workArea.Bottom) requested.Y = workArea.Bottom - height;
  return requested;
}

TMenuScrollState MenuScrollState(int scrollPos, int rowCount, int maxVisibleItems) {
  return {scrollPos > 0, scrollPos <= rowCount - maxVisibleItems + 1};
}

int MenuLastScrollPos(int rowCount, int maxVisibleItems) {
  return std::max(0, rowCount - maxVisibleItems + 2);
}

int NextMenuRow(const std::vector<TMenuRow>& rows, int current, int direction) {
  const int count = static_cast<int>(rows.size());
  if (count == 0) return -1;
  int index = current;
  for (int tried = 0; tried < count; ++tried) {
    if (index < 0)
      index = direction > 0 ? 0 : count - 1;
    else
      index = ((index + direction) % count + count) % count;
    if (Selectable(rows[size_t(index)])) return index;
  }
  return -1;
}
