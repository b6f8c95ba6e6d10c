#include "ui/VirtualTreeHeader.h"

#include "ui/model/HeaderSizing.h"

namespace {

constexpr int HeaderTextMargin = 4;
const TColor HeaderDividerColor = RgbHex(0xD5D5D5);

}  // namespace

TVTHeader::TVTHeader(std::function<void()> changed) : FChanged(std::move(changed)) {
  FFont.OnChange = [this] { FChanged(); };
}

TColumnIndex TVTHeader::AddColumn(const std::wstring& text, int width) {
  FColumns.push_back({text, std::max(0, width)});
  FChanged();
  return ColumnCount() - 1;
}

void TVTHeader::SetColumnText(TColumnIndex index, const std::wstring& text) {
  if (index < 0 || index >= ColumnCount()) return;
  FColumns[size_t(index)].Text = text;
  FChanged();
}

void TVTHeader::SetColumnWidth(TColumnIndex index, int width) {
  if (index < 0 || index >= ColumnCount()) return;
  FColumns[size_t(index)].Width = std::max(FColumns[size_t(index)].MinWidth, width);
  FChanged();
}

int TVTHeader::ColumnLeft(TColumnIndex index) const {
  int left = 0;
  for (TColumnIndex i = 0; i < index && i < ColumnCount(); ++i) left += FColumns[size_t(i)].Width;
  return left;
}

TColumnIndex TVTHeader::ColumnAt(int x) const {
  int left = 0;
  for (TColumnIndex i = 0; i < ColumnCount(); ++i) {
    const int right = left + FColumns[size_t(i)].Width;
    if (x >= left && x < right) return i;
    left = right;
  }
  return NoColumn;
}

void TVTHeader::SetHeight(int pixels) {
  if (pixels == FHeight) return;
  FHeight = std::max(0, pixels);
  FChanged();
}

void TVTHeader::SetMinHeight(int pixels) {
  if (pixels == FMinHeight) return;
  FMinHeight = std::max(0, pixels);
  FChanged();
}

void TVTHeader::SetOptions(THeaderOptions options) {
  if (options == FOptions) return;
  FOptions = options;
  FChanged();
}

void TVTHeader::SetAutoSizeIndex(TColumnIndex index) {
  if (index == FAutoSizeIndex) return;
  FAutoSizeIndex = index;
  FChanged();
}

void TVTHeader::SetBackground(TColor color) {
  if (color == FBackground) return;
  FBackground = color;
  FChanged();
}

void TVTHeader::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  FChanged();
}

void TVTHeader::FitColumns(int clientWidth) {
  if (!(FOptions & hoAutoResize) || FAutoSizeIndex < 0 || FAutoSizeIndex >= ColumnCount()) return;
  int others = 0;
  for (TColumnIndex i = 0; i < ColumnCount(); ++i) {
    if (i != FAutoSizeIndex) others += FColumns[size_t(i)].Width;
  }
  TVirtualTreeColumn& column = FColumns[size_t(FAutoSizeIndex)];
  column.Width = std::max(column.MinWidth, clientWidth - others);
}

std::vector<int> TVTHeader::Widths() const {
  std::vector<int> widths;
  for (const TVirtualTreeColumn& column : FColumns) widths.push_back(column.Width);
  return widths;
}

TColumnIndex TVTHeader::AutoSized() const {
  return (FOptions & hoAutoResize) && FAutoSizeIndex < ColumnCount() ? FAutoSizeIndex : NoColumn;
}

TColumnIndex TVTHeader::ResizableEdgeAt(int x, int y) const {
  if (!Visible() || !(FOptions & hoColumnResize) || y < 0 || y >= Height()) return NoColumn;
  return HeaderSizing::EdgeAt(Widths(), x, AutoSized(),
                              ProgramScale().Scale(HeaderSizing::EdgeGrip));
}

int TVTHeader::RoomFor(TColumnIndex index, int clientWidth) const {
  const TColumnIndex autoSized = AutoSized();
  const int autoMin = autoSized >= 0 ? FColumns[size_t(autoSized)].MinWidth : 0;
  return HeaderSizing::RoomFor(Widths(), index, clientWidth, autoSized, autoMin);
}

void TVTHeader::Paint(TCanvas& canvas, int width) {
  if (!Visible()) return;
  int left = 0;
  for (TColumnIndex i = 0; i < ColumnCount() && left < width; ++i) {
    const int right = left + FColumns[size_t(i)].Width;
    PaintCell(canvas, i, {left, 0, right, Height()});
    left = right;
  }
  if (left < width) PaintCell(canvas, NoColumn, {left, 0, width, Height()});
}

void TVTHeader::PaintCell(TCanvas& canvas, TColumnIndex column, const TRect& rect) {
  canvas.Brush = {FBackground, bsSolid};
  THeaderPaintInfo info{&canvas, column, rect};
  THeaderPaintElements byOwner = 0;
  if ((FOptions & hoOwnerDraw) && OnHeaderDrawQueryElements && OnAdvancedHeaderDraw) {
    OnHeaderDrawQueryElements(info, byOwner);
    if (byOwner) OnAdvancedHeaderDraw(info, byOwner);
  }
  if (!(byOwner & hpeBackground)) {
    canvas.Brush = {FBackground, bsSolid};
    canvas.FillRect(rect);
    canvas.Brush.Color = HeaderDividerColor;
    const int line = ProgramScale().Scale(1);
    canvas.FillRect({rect.Right - line, rect.Top, rect.Right, rect.Bottom});
    canvas.FillRect({rect.Left, rect.Bottom - line, rect.Right, rect.Bottom});
  }
  if (column == NoColumn || (byOwner & hpeText)) return;
  const int margin = ProgramScale().Scale(HeaderTextMargin);
  TRect text{rect.Left + margin, rect.Top, rect.Right - margin, rect.Bottom};
  canvas.Brush.Style = bsClear;
  canvas.DrawText(FColumns[size_t(column)].Text, text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
}
