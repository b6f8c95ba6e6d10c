#include "ui/VirtualStringTree.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/Win32Handles.h"
#include "ui/GdiHandles.h"
#include "ui/model/HeaderSizing.h"

namespace {

constexpr int CheckBoxSize = 13;
constexpr int ButtonSize = 9;
constexpr int ContentGap = 4;  // between check box, image and text, and before the cell's end

// The sizes above, and the node height and indent the owner gives, are at 96 dpi.
int Px(int at96) { return ProgramScale().Scale(at96); }
// A part drawn inside a box, placed at 96 dpi from the box's top-left.
TRect InBox(const TRect& box, int left, int top, int width, int height) {
  const TRect r = ProgramScale().Rect(TRect::Bounds(left, top, width, height));
  return {box.Left + r.Left, box.Top + r.Top, box.Left + r.Right, box.Top + r.Bottom};
}
const TColor ButtonBorderColor = RgbHex(0xA0A0A0);
const TColor CheckBorderColor = RgbHex(0x8E8F8F);
const TColor MarkColor = RgbHex(0x333333);

// The tip's window class comes with the common controls, loaded when the first tip is made:
// nothing shown before needs them, and loading them at start-up costs every start.
bool CommonControlsLoaded() {
  static const TModuleHandle module(LoadLibraryW(L"comctl32.dll"));
  static const bool loaded = [] {
    using TInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = module ? reinterpret_cast<TInitCommonControlsEx>(reinterpret_cast<void*>(
                                   GetProcAddress(module.Get(), "InitCommonControlsEx")))
                             : nullptr;
    const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
    return init && init(&classes);
  }();
  return loaded;
}

}  // namespace

// Where the parts of column 0 lie in a row: the node's button, its check box and where its
// image (or text) begins.
struct TVirtualStringTree::TRowParts {
  int Steps = 0;
  TRect Button;
  TRect Check;
  int ContentLeft = 0;
};

TVirtualStringTree::TVirtualStringTree(TWinControl* parent)
    : TCustomControl(parent), FHeader([this] {
        FHeader.FitColumns(ClientWidth());
        ModelChanged();
      }) {
  SetColor(clWindow);
  SetDoubleBuffered(true);
  FModel.OnNewNodeData = [this] { return OnGetNodeDataSize ? OnGetNodeDataSize() : std::any(); };
  FModel.OnInitNode = [this](PVirtualNode node) {
    if (OnInitNode) OnInitNode(node);
  };
  FModel.OnFreeNode = [this](PVirtualNode node) {
    if (OnFreeNode) OnFreeNode(node);
  };
  FModel.OnChecked = [this](PVirtualNode node) {
    if (OnChecked) OnChecked(node);
  };
  FModel.OnChange = [this] { ModelChanged(); };
}

TVirtualStringTree::~TVirtualStringTree() {
  // The records' owner hears of every node while the tree is still whole.
  FModel.OnChange = nullptr;
  FModel.Clear();
}

void TVirtualStringTree::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_VSCROLL | WS_TABSTOP;
}

void TVirtualStringTree::OptionsChanged() { ModelChanged(); }

void TVirtualStringTree::SetDefaultNodeHeight(int pixels) {
  FNodeHeight = std::max(1, pixels);
  ModelChanged();
}

void TVirtualStringTree::ChangeScale(TDpiScale from, TDpiScale to) {
  for (TColumnIndex i = 0; i < FHeader.ColumnCount(); ++i) {
    FHeader.SetColumnWidth(i, to.Size(0, from.Unscale(FHeader.Column(i).Width)));
  }
  TCustomControl::ChangeScale(from, to);
}

void TVirtualStringTree::SetImages(const TImageList* images) {
  FImages = images;
  Invalidate();
}

int TVirtualStringTree::RowsTop() const { return FHeader.Visible() ? FHeader.Height() : 0; }

int TVirtualStringTree::RowHeight() const { return Px(FNodeHeight); }

int TVirtualStringTree::IndentWidth() const { return Px(FIndent); }

int TVirtualStringTree::ContentHeight() const { return int(FModel.VisibleCount()) * RowHeight(); }

int TVirtualStringTree::PageHeight() const { return std::max(0, ClientHeight() - RowsTop()); }

void TVirtualStringTree::SetOffsetY(int offset) {
  offset = ClampScrollPosition(offset, ContentHeight(), PageHeight());
  if (offset != FOffsetY) {
    FOffsetY = offset;
    Invalidate();
  }
  UpdateScrollBar();
}

void TVirtualStringTree::ModelChanged() {
  // The node under the mouse may be gone, or another may live at its address.
  FHintNode = nullptr;
  FHintColumn = NoColumn;
  SetOffsetY(FOffsetY);
  Invalidate();
}

void TVirtualStringTree::UpdateScrollBar() {
  if (HandleAllocated()) SetVerticalScrollBar(Handle(), ScrollMetrics());
}

PVirtualNode TVirtualStringTree::NodeAtRow(int row) const {
  if (row < 0) return nullptr;
  PVirtualNode node = FModel.GetFirstVisible();
  for (; node && row > 0; --row) node = FModel.GetNextVisible(node);
  return node;
}

int TVirtualStringTree::RowOf(PVirtualNode node) const {
  int row = 0;
  for (PVirtualNode walk = FModel.GetFirstVisible(); walk; walk = FModel.GetNextVisible(walk)) {
    if (walk == node) return row;
    ++row;
  }
  return -1;
}

TScrollMetrics TVirtualStringTree::ScrollMetrics() const {
  return {FOffsetY, ContentHeight(), PageHeight(), RowHeight(), PageHeight()};
}

TRowGeometry TVirtualStringTree::Geometry() const {
  return {RowsTop(), FOffsetY, RowHeight(), int(FModel.VisibleCount())};
}

PVirtualNode TVirtualStringTree::GetNodeAt(int x, int y) const {
  if (x < 0 || x >= ClientWidth() || y >= ClientHeight()) return nullptr;
  const int row = RowAtY(Geometry(), y);
  return row < 0 ? nullptr : NodeAtRow(row);
}

TRect TVirtualStringTree::GetDisplayRect(PVirtualNode node) const {
  const int row = RowOf(node);
  if (row < 0) return {};
  return TRect::Bounds(0, RowTopY(Geometry(), row), ClientWidth(), RowHeight());
}

bool TVirtualStringTree::ShowsCheckBox(PVirtualNode node) const {
  return (FOptions.MiscOptions & toCheckSupport) && FModel.CheckType(node) != ctNone;
}

TVirtualStringTree::TRowParts TVirtualStringTree::RowParts(PVirtualNode node, int rowTop) const {
  TRowParts parts;
  parts.Steps = FModel.GetNodeLevel(node) + ((FOptions.PaintOptions & toShowRoot) ? 1 : 0);
  if (parts.Steps > 0 && FModel.ChildCount(node) > 0 && (FOptions.PaintOptions & toShowButtons)) {
    parts.Button =
        TRect::Bounds((parts.Steps - 1) * IndentWidth(), rowTop, IndentWidth(), RowHeight());
  }
  int x = parts.Steps * IndentWidth() + Px(2);
  if (ShowsCheckBox(node)) {
    const int size = Px(CheckBoxSize);
    parts.Check = TRect::Bounds(x, rowTop + (RowHeight() - size) / 2, size, size);
    x += size + Px(ContentGap);
  }
  parts.ContentLeft = x;
  return parts;
}

TRect TVirtualStringTree::CheckBoxRect(PVirtualNode node) const {
  const TRect row = GetDisplayRect(node);
  if (row.Height() == 0 || !ShowsCheckBox(node)) return {};
  return RowParts(node, row.Top).Check;
}

void TVirtualStringTree::SetFocusedNode(PVirtualNode node) {
  if (node == FModel.FocusedNode()) return;
  FModel.SetFocusedNode(node);
  if (OnFocusChanged) OnFocusChanged(node, 0);
  if (OnChange) OnChange(node);
}

void TVirtualStringTree::ScrollIntoView(PVirtualNode node) {
  const int row = RowOf(node);
  if (row >= 0) SetOffsetY(OffsetShowingRow(Geometry(), row, PageHeight()));
}

void TVirtualStringTree::ToggleExpanded(PVirtualNode node) {
  if (FModel.ChildCount(node) > 0) FModel.SetExpanded(node, !FModel.Expanded(node));
}

void TVirtualStringTree::MoveFocus(TNavigationKey key) {
  const int current = FModel.FocusedNode() ? RowOf(FModel.FocusedNode()) : -1;
  const int pageRows = PageHeight() / RowHeight();
  const int row = RowAfterKey(key, current, int(FModel.VisibleCount()), pageRows);
  if (row < 0) return;
  PVirtualNode target = NodeAtRow(row);
  SetFocusedNode(target);
  ScrollIntoView(target);
}

void TVirtualStringTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  SetFocus();
  if (y < RowsTop()) {
    const TColumnIndex edge = button == mbLeft ? FHeader.ResizableEdgeAt(x, y) : NoColumn;
    if (edge != NoColumn) FSizing = {edge, x, FHeader.Column(edge).Width};
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  if (PVirtualNode node = GetNodeAt(x, y)) {
    const TRowParts parts = RowParts(node, GetDisplayRect(node).Top);
    if (button == mbLeft && parts.Button.Contains({x, y})) {
      ToggleExpanded(node);
    } else if (button == mbLeft && ShowsCheckBox(node) && parts.Check.Contains({x, y})) {
      FPressedCheck = node;
    } else if (button == mbLeft ||
               (button == mbRight && (FOptions.SelectionOptions & toRightClickSelect))) {
      SetFocusedNode(node);
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TVirtualStringTree::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) FSizing.Column = NoColumn;
  // A check box toggles when the button is released over the box it was pressed on; the node
  // is taken from the rows, since the pressed one may have been freed meanwhile.
  if (PVirtualNode pressed = std::exchange(FPressedCheck, nullptr); pressed && button == mbLeft) {
    PVirtualNode node = GetNodeAt(x, y);
    if (node == pressed && CheckBoxRect(node).Contains({x, y})) FModel.ToggleCheckState(node);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TVirtualStringTree::MouseMove(TShiftState shift, int x, int y) {
  if (FSizing.Column != NoColumn) {
    const TVirtualTreeColumn& column = FHeader.Column(FSizing.Column);
    FHeader.SetColumnWidth(
        FSizing.Column,
        HeaderSizing::DraggedWidth(FSizing.StartWidth, FSizing.StartX, x, column.MinWidth,
                                   FHeader.RoomFor(FSizing.Column, ClientWidth())));
  }
  UpdateHint(x, y);
  TCustomControl::MouseMove(shift, x, y);
}

void TVirtualStringTree::UpdateHint(int x, int y) {
  if (!OnGetHint || !HandleAllocated()) return;
  PVirtualNode node = GetNodeAt(x, y);
  const TColumnIndex column = node ? FHeader.ColumnAt(x) : NoColumn;
  if (node == FHintNode && column == FHintColumn && FToolTip) return;
  FHintNode = node;
  FHintColumn = column;
  FHint.clear();
  if (node) OnGetHint(node, column, FHint);
  if (!FToolTip) {
    if (!CommonControlsLoaded()) return;
    FToolTip.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                   nullptr, nullptr));
    if (!FToolTip) return;
    SendMessageW(FToolTip.Get(), TTM_SETMAXTIPWIDTH, 0, 400);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(FToolTip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // A new text: the tip closes, and opens again after the usual pause when there is one.
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  tool.lpszText = FHint.data();
  SendMessageW(FToolTip.Get(), TTM_POP, 0, 0);
  SendMessageW(FToolTip.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(FToolTip.Get(), TTM_ACTIVATE, !FHint.empty(), 0);
}

void TVirtualStringTree::RelayToToolTip(const TMessage& message) {
  if (!FToolTip) return;
  MSG relayed{Handle(), message.Msg, message.WParam, message.LParam, 0, {}};
  SendMessageW(FToolTip.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void TVirtualStringTree::DblClick() {
  const DWORD position = GetMessagePos();
  const TPoint point = ScreenToClient({short(LOWORD(position)), short(HIWORD(position))});
  // A double click on the header sizes a column (WM_LBUTTONDBLCLK), never a row.
  if (point.Y >= RowsTop() && (FOptions.MiscOptions & toToggleOnDblClick)) {
    PVirtualNode node = GetNodeAt(point.X, point.Y);
    if (node) {
      const TRowParts parts = RowParts(node, GetDisplayRect(node).Top);
      if (!parts.Check.Contains(point) && !parts.Button.Contains(point)) ToggleExpanded(node);
    }
  }
  TCustomControl::DblClick();
}

int TVirtualStringTree::TextLeft(PVirtualNode node, TColumnIndex column) const {
  if (column != 0) return Px(ContentGap);
  int x = RowParts(node, 0).ContentLeft;
  if (FImages && OnGetImageIndex) {
    bool ghosted = false;
    int index = -1;
    OnGetImageIndex(node, ikNormal, column, ghosted, index);
    if (index >= 0) x += FImages->Width() + Px(ContentGap);
  }
  return x;
}

void TVirtualStringTree::FitColumnToContents(TColumnIndex column) {
  if (column < 0 || column >= FHeader.ColumnCount() || !HandleAllocated()) return;
  // Measured as the cells are painted: with the tree's font, every node, shown or folded.
  TWindowDc dc(Handle());
  TCanvas canvas;
  canvas.SetHandle(dc.Get());
  canvas.Font = Font();
  std::vector<int> widths;
  for (PVirtualNode node = FModel.GetFirst(); node; node = FModel.GetNext(node)) {
    widths.push_back(TextLeft(node, column) + canvas.TextWidth(CellText(node, column)) +
                     Px(ContentGap));
  }
  canvas.SetHandle(nullptr);
  FHeader.SetColumnWidth(column, HeaderSizing::FittedWidth(widths, FHeader.Column(column).MinWidth,
                                                           FHeader.RoomFor(column, ClientWidth())));
}

bool TVirtualStringTree::SetSizingCursor() {
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(Handle(), &p);
  if (FSizing.Column == NoColumn && FHeader.ResizableEdgeAt(p.x, p.y) == NoColumn) return false;
  ::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
  return true;
}

void TVirtualStringTree::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  PVirtualNode focused = FModel.FocusedNode();
  switch (key) {
    case VK_SPACE:
      if (focused && ShowsCheckBox(focused)) FModel.ToggleCheckState(focused);
      break;
    case VK_UP:
      MoveFocus(nkUp);
      break;
    case VK_DOWN:
      MoveFocus(nkDown);
      break;
    case VK_PRIOR:
      MoveFocus(nkPageUp);
      break;
    case VK_NEXT:
      MoveFocus(nkPageDown);
      break;
    case VK_HOME:
      MoveFocus(nkHome);
      break;
    case VK_END:
      MoveFocus(nkEnd);
      break;
    case VK_LEFT:
      if (focused && FModel.Expanded(focused)) {
        FModel.SetExpanded(focused, false);
      } else if (PVirtualNode parent = FModel.NodeParent(focused)) {
        SetFocusedNode(parent);
        ScrollIntoView(parent);
      }
      break;
    case VK_RIGHT:
      if (focused) FModel.SetExpanded(focused, FModel.ChildCount(focused) > 0);
      break;
    default:
      return;
  }
  key = 0;
}

void TVirtualStringTree::Resize() {
  FHeader.FitColumns(ClientWidth());
  ModelChanged();
  TCustomControl::Resize();
}

void TVirtualStringTree::Scroll(WPARAM request) {
  SetOffsetY(VerticalScrollTarget(Handle(), request, ScrollMetrics()));
}

void TVirtualStringTree::WndProc(TMessage& message) {
  if ((message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST) ||
      message.Msg == WM_MOUSELEAVE) {
    // The tip hears of the mouse only after the tree has: the first move over a row makes the
    // tip and gives it that row's text, and a tip told first would never show for one move.
    HandleMessage(message);
    RelayToToolTip(message);
    return;
  }
  HandleMessage(message);
}

void TVirtualStringTree::HandleMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_VSCROLL:
      Scroll(message.WParam);
      message.Result = 0;
      return;
    case WM_MOUSEWHEEL:
      SetOffsetY(FOffsetY + VerticalWheelSteps(FWheel, message.WParam, RowHeight()));
      message.Result = 0;
      return;
    case WM_SIZE:
      // Also when the scroll bar comes or goes and only the client area changes.
      TCustomControl::WndProc(message);
      FHeader.FitColumns(ClientWidth());
      ModelChanged();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();  // the selection's colour follows the focus
      break;
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_SETCURSOR:
      if (LOWORD(message.LParam) == HTCLIENT && SetSizingCursor()) {
        message.Result = TRUE;
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      FSizing.Column = NoColumn;
      break;
    case WM_LBUTTONDBLCLK: {
      const int x = short(LOWORD(message.LParam)), y = short(HIWORD(message.LParam));
      const TColumnIndex edge = y < RowsTop() ? FHeader.ResizableEdgeAt(x, y) : NoColumn;
      if (edge != NoColumn && (FHeader.Options() & hoDblClickResize)) FitColumnToContents(edge);
      break;
    }
    default:
      break;
  }
  TCustomControl::WndProc(message);
}

std::wstring TVirtualStringTree::CellText(PVirtualNode node, TColumnIndex column) const {
  std::wstring text = DefaultText;
  if (OnGetText) OnGetText(node, column, ttNormal, text);
  return text;
}

void TVirtualStringTree::Paint() {
  TCanvas& canvas = Canvas();
  const int width = ClientWidth();
  const int height = ClientHeight();
  FHeader.FitColumns(width);
  if (FHeader.Visible()) {
    FHeaderCanvas.SetHandle(canvas.Handle());
    const TFont& font = FHeader.ParentFont() ? Font() : FHeader.Font();
    if (!(FHeaderCanvas.Font == font)) FHeaderCanvas.Font = font;
    FHeader.Paint(FHeaderCanvas, width);
    FHeaderCanvas.SetHandle(nullptr);
  }
  TSavedDc saved(canvas.Handle());
  IntersectClipRect(canvas.Handle(), 0, RowsTop(), width, height);
  // Only the rows in view are visited and painted.
  const int firstRow = FirstVisibleRow(Geometry());
  int top = RowTopY(Geometry(), firstRow);
  for (PVirtualNode node = NodeAtRow(firstRow); node && top < height;
       node = FModel.GetNextVisible(node), top += RowHeight()) {
    PaintRow(node, top, width);
  }
  if (top < height) {
    canvas.Brush = {Color(), bsSolid};
    canvas.FillRect({0, top, width, height});
  }
  // Handlers recolour the canvas font per cell; the control's own colour is its rest state.
  canvas.Font.SetColor(Font().Color());
}

void TVirtualStringTree::PaintRow(PVirtualNode node, int top, int width) {
  TCanvas& canvas = Canvas();
  const TRect row{0, top, width, top + RowHeight()};
  const TRowParts parts = RowParts(node, top);
  const TColumnIndex columns = std::max<TColumnIndex>(1, FHeader.ColumnCount());
  const auto cellOf = [&](TColumnIndex column) {
    if (FHeader.ColumnCount() == 0) return row;
    const int left = FHeader.ColumnLeft(column);
    return TRect{left, top, left + FHeader.Column(column).Width, row.Bottom};
  };
  // Backgrounds first, so that text spanning empty cells is not painted over.
  canvas.Brush = {Color(), bsSolid};
  canvas.FillRect(row);
  const bool selected = FModel.Selected(node);
  const TColor selection = Focused() ? FColors.SelectionColor : FColors.UnfocusedColor;
  for (TColumnIndex column = 0; column < columns; ++column) {
    const TRect cell = cellOf(column);
    if (cell.Left >= width) break;
    if (OnBeforeCellPaint) {
      TSavedDc clip(canvas.Handle());
      IntersectClipRect(canvas.Handle(), cell.Left, cell.Top, cell.Right, cell.Bottom);
      canvas.Brush = {Color(), bsSolid};
      OnBeforeCellPaint(canvas, node, column, cell);
    }
    if (selected && ((FOptions.SelectionOptions & toFullRowSelect) || column == 0)) {
      canvas.Brush = {selection, bsSolid};
      canvas.FillRect(column == 0 && !(FOptions.SelectionOptions & toFullRowSelect)
                          ? TRect{parts.ContentLeft, cell.Top, cell.Right, cell.Bottom}
                          : cell);
    }
  }
  if (FOptions.PaintOptions & toShowTreeLines) PaintTreeLines(node, cellOf(0));
  for (TColumnIndex column = 0; column < columns; ++column) {
    TRect cell = cellOf(column);
    if (cell.Left >= width) break;
    if (FOptions.AutoOptions & toAutoSpanColumns) {
      for (TColumnIndex next = column + 1; next < columns && CellText(node, next).empty(); ++next) {
        cell.Right = cellOf(next).Right;
      }
    }
    PaintCell(node, column, cell, parts);
  }
  if (FOptions.PaintOptions & (toShowVertGridLines | toFullVertGridLines)) {
    canvas.Brush = {FColors.TreeLineColor, bsSolid};
    for (TColumnIndex column = 0; column < FHeader.ColumnCount(); ++column) {
      const int right = cellOf(column).Right;
      canvas.FillRect({right - Px(1), row.Top, right, row.Bottom});
    }
  }
  if (!(FOptions.PaintOptions & toHideFocusRect) && node == FModel.FocusedNode() && Focused()) {
    RECT r{row.Left, row.Top, row.Right, row.Bottom};
    DrawFocusRect(canvas.Handle(), &r);
  }
}

void TVirtualStringTree::PaintCell(PVirtualNode node, TColumnIndex column, const TRect& cell,
                                   const TRowParts& parts) {
  TCanvas& canvas = Canvas();
  TSavedDc clip(canvas.Handle());
  IntersectClipRect(canvas.Handle(), cell.Left, cell.Top, cell.Right, cell.Bottom);
  int x = cell.Left + Px(ContentGap);
  if (column == 0) {
    if (parts.Button.Width() > 0) PaintButton(parts.Button, FModel.Expanded(node));
    if (parts.Check.Width() > 0) PaintCheckBox(parts.Check, FModel.CheckState(node));
    x = parts.ContentLeft;
    if (FImages && OnGetImageIndex) {
      bool ghosted = false;
      int index = -1;
      OnGetImageIndex(node, FModel.Selected(node) ? ikSelected : ikNormal, column, ghosted, index);
      if (index >= 0) {
        FImages->Draw(canvas, x, cell.Top + (RowHeight() - FImages->Height()) / 2, index,
                      !ghosted && Enabled());
        x += FImages->Width() + Px(ContentGap);
      }
    }
  }
  const std::wstring text = CellText(node, column);
  if (text.empty()) return;
  canvas.Font.SetColor(Enabled() ? Font().Color() : FColors.DisabledColor);
  if (OnPaintText) OnPaintText(canvas, node, column, ttNormal);
  TRect area{x, cell.Top, cell.Right - Px(ContentGap), cell.Bottom};
  canvas.Brush.Style = bsClear;
  canvas.DrawText(text, area, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
}

void TVirtualStringTree::PaintTreeLines(PVirtualNode node, const TRect& cell) {
  TCanvas& canvas = Canvas();
  canvas.Brush = {FColors.TreeLineColor, bsSolid};
  const int middle = cell.Top + RowHeight() / 2;
  const int indent = IndentWidth();
  const int line = Px(1);
  const int steps = RowParts(node, cell.Top).Steps;
  // From the node's own step outwards: its connector, then a through line for every ancestor
  // that has a sibling below.
  PVirtualNode walk = node;
  for (int step = steps - 1; step >= 0 && walk; --step, walk = walk->Parent) {
    const int x = cell.Left + step * indent + indent / 2;
    const bool below = FModel.GetNextSibling(walk) != nullptr;
    if (walk == node) {
      const bool above = walk->Parent || walk->Index > 0;
      canvas.FillRect(
          {x, above ? cell.Top : middle, x + line, below ? cell.Bottom : middle + line});
      canvas.FillRect({x, middle, cell.Left + (step + 1) * indent, middle + line});
    } else if (below) {
      canvas.FillRect({x, cell.Top, x + line, cell.Bottom});
    }
  }
}

void TVirtualStringTree::PaintButton(const TRect& area, bool expanded) {
  TCanvas& canvas = Canvas();
  const int size = Px(ButtonSize);
  const TRect box = TRect::Bounds(area.Left + (area.Width() - size) / 2,
                                  area.Top + (area.Height() - size) / 2, size, size);
  canvas.Brush = {clWindow, bsSolid};
  canvas.FillRect(box);
  canvas.Brush.Color = ButtonBorderColor;
  canvas.FrameRect(box);
  canvas.Brush.Color = MarkColor;
  const int middle = ButtonSize / 2;
  canvas.FillRect(InBox(box, 2, middle, ButtonSize - 4, 1));
  if (!expanded) canvas.FillRect(InBox(box, middle, 2, 1, ButtonSize - 4));
}

void TVirtualStringTree::PaintCheckBox(const TRect& box, TCheckState state) {
  TCanvas& canvas = Canvas();
  canvas.Brush = {Enabled() ? clWindow : clBtnFace, bsSolid};
  canvas.FillRect(box);
  canvas.Brush.Color = CheckBorderColor;
  canvas.FrameRect(box);
  canvas.Brush.Color = MarkColor;
  if (state == csMixedNormal) {
    canvas.FillRect(InBox(box, 3, 3, CheckBoxSize - 6, CheckBoxSize - 6));
  } else if (state == csCheckedNormal) {
    // A tick two pixels thick: down from the left to the bottom third, then up to the right.
    for (int i = 0; i < 3; ++i) {
      canvas.FillRect(InBox(box, 3 + i, 5 + i, 1, 3));
    }
    for (int i = 0; i < 4; ++i) {
      canvas.FillRect(InBox(box, 6 + i, 6 - i, 1, 3));
    }
  }
}
