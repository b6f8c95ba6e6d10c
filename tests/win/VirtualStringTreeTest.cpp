// The virtual string tree styled as the probes view styles it: painting through its events,
// the header, the column widths, and check boxes toggled by the mouse and the space key.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "shell/UntVSTUtils.h"
#include "ui/GdiHandles.h"
#include "ui/ImageList.h"
#include "ui/VirtualStringTree.h"

namespace {

struct TRow {
  std::wstring Column1;
  std::wstring Column2;
  bool Patched = false;
  bool Optionnal = false;
};

const TColor RootColor = RgbHex(0xEEF2F3);
const TColor PatchedColor = RgbHex(0xD4EDDA);
const TColor UnpatchedColor = RgbHex(0xF8D7DA);
const TColor OptionalColor = RgbHex(0xFFF3CD);
const TColor OptionalMarkColor = RgbHex(0xFFEEBA);
const TColor RootText = RgbHex(0x434343);
const TColor PatchedText = RgbHex(0x155724);
const TColor UnpatchedText = RgbHex(0x721C24);
const TColor OptionalText = RgbHex(0x856404);
constexpr int HeaderHeight = 40;
constexpr int RowHeight = 26;

// Three roots with two children each, wired and styled like the probes view's tree.
class VirtualStringTreeTest : public ::testing::Test {
 protected:
  std::unique_ptr<TForm> FForm = MakeForm(420, 320);
  TVirtualStringTree& FTree = FForm->Own<TVirtualStringTree>();
  std::vector<std::wstring> FChecked;
  int FTextRequests = 0;

  void SetUp() override {
    FTree.SetBounds(0, 0, 420, 320);
    FTree.Header().AddColumn(L"Display Name", 200);
    FTree.Header().AddColumn(L"Description", 220);
    FTree.Header().SetOptions(FTree.Header().Options() | hoVisible);
    FTree.Header().SetBackground(clWhite);
    FTree.SetDefaultNodeHeight(RowHeight);
    FTree.TreeOptions().PaintOptions |= toShowVertGridLines | toHideFocusRect;
    FTree.TreeOptions().SelectionOptions |= toFullRowSelect;
    FTree.Colors().SelectionColor = RgbHex(0xDCEAF5);
    FTree.Colors().UnfocusedColor = RgbHex(0xDCEAF5);
    ApplyTreeStyle(&FTree);
    FTree.SetColor(clWhite);

    FTree.OnGetNodeDataSize = [] { return std::any(TRow{}); };
    FTree.OnInitNode = [this](PVirtualNode node) {
      FTree.Model().SetCheckType(node, ctTriStateCheckBox);
    };
    FTree.OnGetText = [this](PVirtualNode node, TColumnIndex column, TVSTTextType,
                             std::wstring& text) {
      ++FTextRequests;
      if (const TRow* row = Row(node)) text = column == 0 ? row->Column1 : row->Column2;
    };
    FTree.OnPaintText = [this](TCanvas& canvas, PVirtualNode node, TColumnIndex column,
                               TVSTTextType) {
      const TRow* row = Row(node);
      if (FTree.Model().GetNodeLevel(node) == 0 || FTree.Model().Selected(node)) {
        canvas.Font.SetColor(column == 0 ? RootText : RgbHex(0x7B7B7B));
      } else if (row->Patched) {
        canvas.Font.SetColor(PatchedText);
      } else {
        canvas.Font.SetColor(row->Optionnal ? OptionalText : UnpatchedText);
      }
    };
    FTree.OnBeforeCellPaint = [this](TCanvas& canvas, PVirtualNode node, TColumnIndex,
                                     const TRect& cellRect) {
      const TRow* row = Row(node);
      TRect cell = cellRect;
      if (FTree.Model().GetNodeLevel(node) == 0) {
        canvas.Brush.Color = RootColor;
      } else if (row->Patched && row->Optionnal) {
        canvas.Brush.Color = OptionalMarkColor;
        canvas.FillRect(cell);
        cell.Left += 4;
        canvas.Brush.Color = PatchedColor;
      } else if (row->Patched) {
        canvas.Brush.Color = PatchedColor;
      } else {
        canvas.Brush.Color = row->Optionnal ? OptionalColor : UnpatchedColor;
      }
      canvas.FillRect(cell);
    };
    FTree.Header().OnHeaderDrawQueryElements =
        [](THeaderPaintInfo&, THeaderPaintElements& elements) { elements = hpeBackground; };
    FTree.Header().OnAdvancedHeaderDraw = DrawHeaderBackground;
    FTree.OnChecked = [this](PVirtualNode node) { FChecked.push_back(Row(node)->Column1); };

    TVirtualTreeModel& model = FTree.Model();
    model.BeginUpdate();
    const TRow rows[] = {
        {L"Registry", L"", false, false},        {L"Patched", L"HHHH", true, false},
        {L"Unpatched", L"HHHH", false, false},   {L"Tasks", L"", false, false},
        {L"Optional", L"HHHH", false, true},     {L"Patched optional", L"HHHH", true, true},
        {L"Services", L"", false, false},        {L"Service one", L"HHHH", false, false},
        {L"Service two", L"HHHH", false, false},
    };
    PVirtualNode root = nullptr;
    for (size_t i = 0; i < std::size(rows); ++i) {
      PVirtualNode node = model.AddChild(i % 3 == 0 ? nullptr : root);
      if (i % 3 == 0) root = node;
      *model.GetNodeData<TRow>(node) = rows[i];
      model.WriteCheckState(node, rows[i].Patched ? csUncheckedNormal : csCheckedNormal);
    }
    model.WriteCheckState(model.GetFirst(), csMixedNormal);
    model.FullExpand();
    model.EndUpdate();
  }

  const TRow* Row(PVirtualNode node) { return FTree.Model().GetNodeData<TRow>(node); }

  PVirtualNode Node(const std::wstring& name) {
    for (PVirtualNode node = FTree.Model().GetFirst(); node; node = FTree.Model().GetNext(node)) {
      if (Row(node)->Column1 == name) return node;
    }
    return nullptr;
  }

  static int RowTop(int row) { return HeaderHeight + row * RowHeight; }

  void Click(TPoint point) {
    SendMessageW(FTree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.X, point.Y));
    SendMessageW(FTree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(point.X, point.Y));
  }

  static TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

  // Pixels of exactly this colour in the rectangle.
  static int Count(const TBitmap& shot, const TRect& r, TColor color) {
    int found = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) found += PixelColor(shot, x, y) == color;
    }
    return found;
  }
};

TEST_F(VirtualStringTreeTest, RowsAndTextsTakeTheColoursTheEventsGive) {
  // Smoothed text blends its colour into the background; plain text shows it exactly.
  FTree.Font().SetQuality(fqNonAntialiased);
  const TBitmap shot = PaintToBitmap(FTree);
  const struct {
    int Row;
    TColor Background;
    TColor Text;
  } cases[] = {
      {0, RootColor, RootText},           {1, PatchedColor, PatchedText},
      {2, UnpatchedColor, UnpatchedText}, {4, OptionalColor, OptionalText},
      {5, PatchedColor, PatchedText},     {7, UnpatchedColor, UnpatchedText},
  };
  for (const auto& c : cases) {
    const int top = RowTop(c.Row);
    EXPECT_EQ(PixelColor(shot, 190, top + 2), c.Background) << "row " << c.Row << ", column 0";
    EXPECT_EQ(PixelColor(shot, 400, top + 2), c.Background) << "row " << c.Row << ", column 1";
    EXPECT_GT(Count(shot, {40, top, 198, top + RowHeight}, c.Text), 0) << "text of row " << c.Row;
    for (const TColor other : {PatchedText, UnpatchedText, OptionalText}) {
      if (other != c.Text) {
        EXPECT_EQ(Count(shot, {0, top, 420, top + RowHeight}, other), 0) << "row " << c.Row;
      }
    }
  }
  // The patched optional probe: a 4-pixel mark at the left of every cell.
  const int top = RowTop(5) + 2;
  for (const int left : {0, 200}) {
    EXPECT_EQ(PixelColor(shot, left, top), OptionalMarkColor);
    EXPECT_EQ(PixelColor(shot, left + 3, top), OptionalMarkColor);
    EXPECT_EQ(PixelColor(shot, left + 4, top), PatchedColor);
  }
  EXPECT_EQ(PixelColor(shot, 100, RowTop(9) + 5), clWhite) << "below the last row";
}

// Checks a header cell whose frame rectangle is frame: the system's flat frame where it draws
// one (found by drawing it alone), inside it the given colour; the caption's area is skipped.
void ExpectFramedCell(const TBitmap& shot, const TRect& frame, TColor inside, TColor beneath,
                      const TRect& caption) {
  TBitmap alone(shot.Width(), shot.Height(), pf32bit);
  alone.Canvas().Brush.Color = beneath;
  alone.Canvas().FillRect(TRect::Bounds(0, 0, shot.Width(), shot.Height()));
  RECT inner{frame.Left, frame.Top, frame.Right, frame.Bottom};
  DrawFrameControl(alone.Dc(), &inner, DFC_BUTTON, DFCS_FLAT | DFCS_ADJUSTRECT);
  GdiFlush();
  int wrong = 0;
  for (int y = frame.Top; y < frame.Bottom; ++y) {
    for (int x = frame.Left; x < frame.Right; ++x) {
      if (caption.Contains({x, y})) continue;
      const bool inInner = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
      wrong += PixelColor(shot, x, y) != (inInner ? inside : PixelColor(alone, x, y));
    }
  }
  EXPECT_EQ(wrong, 0) << "cell from x " << frame.Left;
}

TEST_F(VirtualStringTreeTest, HeaderShowsStyledCellsAndUpperCaseCaptions) {
  EXPECT_EQ(FTree.Header().Column(0).Text, L"DISPLAY NAME");
  EXPECT_EQ(FTree.Header().Column(1).Text, L"DESCRIPTION");
  EXPECT_EQ(FTree.Header().Height(), HeaderHeight);
  EXPECT_FALSE(FTree.TreeOptions().PaintOptions & toShowVertGridLines);

  const TBitmap shot = PaintToBitmap(FTree);
  for (const int right : {200, 420}) {
    EXPECT_EQ(PixelColor(shot, right - 1, 5), RgbHex(0xDFDFDF)) << "right edge";
    EXPECT_EQ(PixelColor(shot, right - 60, HeaderHeight - 1), RgbHex(0xDFDFDF)) << "bottom";
    EXPECT_EQ(PixelColor(shot, right - 2, 5), RgbHex(0xF2F2F2)) << "inner edge";
    const int left = right == 200 ? 0 : 200;
    ExpectFramedCell(shot, {left, 0, right - 2, HeaderHeight - 1}, RgbHex(0xFAFAFA),
                     RgbHex(0xF2F2F2), {left + 4, 8, left + 120, HeaderHeight - 8});
  }
  // The caption is drawn by the tree over the owner's background.
  int inked = 0;
  for (int y = 4; y < HeaderHeight - 4; ++y) {
    for (int x = 4; x < 100; ++x) inked += PixelColor(shot, x, y) != RgbHex(0xFAFAFA);
  }
  EXPECT_GT(inked, 30);

  // Without the automatic width, the header goes on beyond the last column: a frame filled
  // with the header's background.
  FTree.Header().SetOptions(FTree.Header().Options() & ~hoAutoResize);
  FTree.Header().SetColumnWidth(1, 100);
  FTree.SetColor(RgbHex(0x808080));  // so that an unpainted remainder shows
  const TBitmap narrow = PaintToBitmap(FTree);
  EXPECT_EQ(PixelColor(narrow, 299, 5), RgbHex(0xDFDFDF));
  ExpectFramedCell(narrow, {300, 0, 420, HeaderHeight}, clWhite, clWhite, {});
}

TEST_F(VirtualStringTreeTest, TheLastColumnTakesTheRemainingWidth) {
  EXPECT_EQ(FTree.Header().Column(1).Width, FTree.ClientWidth() - 200);
  FTree.SetWidth(600);
  EXPECT_EQ(FTree.Header().Column(0).Width, 200);
  EXPECT_EQ(FTree.Header().Column(1).Width, FTree.ClientWidth() - 200);
  const TBitmap shot = PaintToBitmap(FTree);
  EXPECT_EQ(PixelColor(shot, FTree.ClientWidth() - 1, 5), RgbHex(0xDFDFDF));
  EXPECT_EQ(PixelColor(shot, FTree.ClientWidth() - 10, RowTop(1) + 2), PatchedColor);
}

// The header handles the mouse: a drag of "Display Name"'s right edge sizes it, the last
// column taking what is left, within the minimum of each; a double click on the edge fits the
// column to its widest cell, so a long name is no longer cut.
TEST_F(VirtualStringTreeTest, DraggingOrDoubleClickingAColumnEdgeSizesTheColumn) {
  TVTHeader& header = FTree.Header();
  header.SetOptions(header.Options() | hoColumnResize | hoDblClickResize);
  const int client = FTree.ClientWidth();
  auto drag = [&](int from, int to) {
    SendMessageW(FTree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 20));
    SendMessageW(FTree.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from + to) / 2, 20));
    SendMessageW(FTree.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 20));
    SendMessageW(FTree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(to, 20));
  };
  const struct {
    int From, To, Width;
  } drags[] = {
      {202, 282, 280},          // gripped 2 px off the edge: the width follows the pointer
      {280, 150, 150},          // and back to the left
      {150, 0, 10},             // not below the minimum
      {10, 2000, client - 10},  // the last column keeps its minimum
      {100, 300, client - 10},  // no edge under the press: nothing moves
      {client - 10, 100, 100},
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.From);
    drag(d.From, d.To);
    EXPECT_EQ(header.Column(0).Width, d.Width);
    EXPECT_EQ(header.Column(1).Width, client - d.Width);
    EXPECT_EQ(FTree.SizingColumn(), NoColumn) << "the release ends the drag";
  }
  // Moving without a press over an edge sizes nothing.
  SendMessageW(FTree.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 20));
  SendMessageW(FTree.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 20));
  EXPECT_EQ(header.Column(0).Width, 100);
  // The last column's edge is the tree's: it cannot be gripped.
  EXPECT_EQ(header.ResizableEdgeAt(client, 20), NoColumn);
  EXPECT_EQ(header.ResizableEdgeAt(100, HeaderHeight + 5), NoColumn) << "below the header";

  const std::wstring longName = L"Application Telemetry and Inventory";
  FTree.Model().GetNodeData<TRow>(Node(L"Unpatched"))->Column1 = longName;
  TWindowDc dc(FTree.Handle());
  TCanvas canvas;
  canvas.SetHandle(dc.Get());
  canvas.Font = FTree.Font();
  const int text = canvas.TextWidth(longName);
  canvas.SetHandle(nullptr);
  ASSERT_LT(text + 2 * FTree.Indent() + 13 + 16, client - 10) << "the name fits beside the rest";
  ASSERT_GT(text + 2 * FTree.Indent() + 13, 200) << "the name is cut at 200 px";
  SendMessageW(FTree.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(101, 20));
  SendMessageW(FTree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(101, 20));
  const int fitted = header.Column(0).Width;
  // The text, after the child's indent and its check box, and a margin.
  EXPECT_GE(fitted - text, 2 * FTree.Indent() + 13);
  EXPECT_LE(fitted - text, 2 * FTree.Indent() + 13 + 16);
  EXPECT_EQ(header.Column(1).Width, client - fitted);

  // A double click on the header away from an edge sizes nothing.
  SendMessageW(FTree.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 20));
  SendMessageW(FTree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 20));
  EXPECT_EQ(header.Column(0).Width, fitted);
}

TEST_F(VirtualStringTreeTest, CheckBoxesShowTheirThreeStates) {
  const TBitmap shot = PaintToBitmap(FTree);
  const TColor mark = RgbHex(0x333333);
  const TRect mixed = FTree.CheckBoxRect(Node(L"Registry"));
  const TRect unchecked = FTree.CheckBoxRect(Node(L"Patched"));
  const TRect checked = FTree.CheckBoxRect(Node(L"Unpatched"));
  ASSERT_EQ(mixed.Width(), 13);
  EXPECT_EQ(PixelColor(shot, Centre(mixed).X, Centre(mixed).Y), mark);
  EXPECT_EQ(Count(shot, unchecked, mark), 0);
  EXPECT_EQ(PixelColor(shot, Centre(unchecked).X, Centre(unchecked).Y), ColorToRGB(clWindow));
  EXPECT_GT(Count(shot, checked, mark), 10);
  EXPECT_LT(Count(shot, checked, mark), Count(shot, mixed, mark) + 10);
}

TEST_F(VirtualStringTreeTest, RootsShowTheirImageAfterTheCheckBoxInColumnZero) {
  TBitmap red(16, 16, pf32bit);
  red.SetAlphaFormat(afPremultiplied);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) red.Pixel32(x, y) = 0xFFFF0000;
  }
  TImageList images;
  images.Add(red);
  FTree.SetImages(&images);
  std::vector<std::pair<PVirtualNode, TVTImageKind>> asked;
  FTree.OnGetImageIndex = [&](PVirtualNode node, TVTImageKind kind, TColumnIndex column, bool&,
                              int& index) {
    asked.emplace_back(node, kind);
    if (column == 0 && FTree.Model().GetNodeLevel(node) == 0) index = 0;
  };
  FTree.SetFocusedNode(Node(L"Tasks"));
  const TBitmap shot = PaintToBitmap(FTree);
  const TRect box = FTree.CheckBoxRect(Node(L"Registry"));
  EXPECT_EQ(PixelColor(shot, box.Right + 8, RowTop(0) + 13), clRed);
  EXPECT_NE(PixelColor(shot, box.Right + 8, RowTop(1) + 13), clRed) << "a probe row";
  EXPECT_EQ(Count(shot, {200, HeaderHeight, 420, 320}, clRed), 0) << "column 1 has none";
  EXPECT_NE(std::find(asked.begin(), asked.end(), std::pair{Node(L"Tasks"), ikSelected}),
            asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), std::pair{Node(L"Registry"), ikNormal}),
            asked.end());
}

TEST_F(VirtualStringTreeTest, AClickOnACheckBoxTogglesItAndReportsEachChange) {
  PVirtualNode patched = Node(L"Patched");
  Click(Centre(FTree.CheckBoxRect(patched)));
  EXPECT_EQ(FTree.Model().CheckState(patched), csCheckedNormal);
  EXPECT_EQ(FTree.Model().CheckState(Node(L"Registry")), csCheckedNormal) << "all children now";
  EXPECT_EQ(FChecked, std::vector<std::wstring>{L"Patched"});
  EXPECT_EQ(FTree.Model().FocusedNode(), nullptr) << "a check click does not select";

  FChecked.clear();
  Click(Centre(FTree.CheckBoxRect(Node(L"Services"))));
  EXPECT_EQ((FChecked), (std::vector<std::wstring>{L"Service one", L"Service two", L"Services"}));
  EXPECT_EQ(FTree.Model().CheckState(Node(L"Service two")), csUncheckedNormal);

  // Pressed on one box and released elsewhere: no change.
  FChecked.clear();
  const TPoint box = Centre(FTree.CheckBoxRect(patched));
  const TPoint away = Centre(FTree.CheckBoxRect(Node(L"Unpatched")));
  SendMessageW(FTree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.X, box.Y));
  SendMessageW(FTree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(away.X, away.Y));
  EXPECT_TRUE(FChecked.empty());

  // The tree is cleared between press and release: the stale node is never touched.
  SendMessageW(FTree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.X, box.Y));
  FTree.Model().Clear();
  SendMessageW(FTree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(box.X, box.Y));
  EXPECT_TRUE(FChecked.empty());
}

TEST_F(VirtualStringTreeTest, ASpaceTogglesTheFocusedNodeAfterAClickFocusedIt) {
  PVirtualNode focused = nullptr;
  int changes = 0;
  FTree.OnFocusChanged = [&](PVirtualNode node, TColumnIndex) { focused = node; };
  FTree.OnChange = [&](PVirtualNode) { ++changes; };
  SendMessageW(FTree.Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(FChecked.empty()) << "no focused node yet";

  PVirtualNode unpatched = Node(L"Unpatched");
  Click({300, RowTop(2) + 10});
  EXPECT_EQ(focused, unpatched);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(FTree.Model().Selected(unpatched));

  SendMessageW(FTree.Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(FTree.Model().CheckState(unpatched), csUncheckedNormal);
  EXPECT_EQ(FTree.Model().CheckState(Node(L"Registry")), csUncheckedNormal);
  EXPECT_EQ(FChecked, std::vector<std::wstring>{L"Unpatched"});
  SendMessageW(FTree.Handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(focused, Node(L"Tasks"));

  const TBitmap shot = PaintToBitmap(FTree);
  EXPECT_EQ(PixelColor(shot, 400, RowTop(3) + 2), RgbHex(0xDCEAF5)) << "selected row";
}

TEST_F(VirtualStringTreeTest, ButtonsCollapseAndRowsMoveUp) {
  PVirtualNode registry = Node(L"Registry");
  Click({9, RowTop(0) + RowHeight / 2});
  EXPECT_FALSE(FTree.Model().Expanded(registry));
  EXPECT_EQ(FTree.GetNodeAt(300, RowTop(1) + 5), Node(L"Tasks"));
  Click({9, RowTop(0) + RowHeight / 2});
  EXPECT_TRUE(FTree.Model().Expanded(registry));
}

TEST(VirtualStringTree, ScrollsAThousandNodesAndPaintsOnlyTheRowsInView) {
  auto form = MakeForm(420, 320);
  auto& tree = form->Own<TVirtualStringTree>();
  tree.SetBounds(0, 0, 420, 320);
  tree.Header().AddColumn(L"Name", 200);
  tree.Header().AddColumn(L"Description", 200);
  ApplyTreeStyle(&tree);
  tree.SetDefaultNodeHeight(RowHeight);
  int requests = 0;
  tree.OnGetText = [&](PVirtualNode, TColumnIndex, TVSTTextType, std::wstring& text) {
    ++requests;
    text = L"probe";
  };
  std::vector<PVirtualNode> nodes;
  tree.Model().BeginUpdate();
  for (int i = 0; i < 1000; ++i) nodes.push_back(tree.Model().AddChild(nullptr));
  tree.Model().EndUpdate();

  const int page = tree.ClientHeight() - HeaderHeight;
  PaintToBitmap(tree);
  EXPECT_LE(requests, (page / RowHeight + 2) * 2 * 2) << "rows out of view were visited";

  SendMessageW(tree.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(tree.OffsetY(), 3 * RowHeight);
  EXPECT_EQ(tree.GetNodeAt(10, HeaderHeight + 1), nodes[3]);
  SendMessageW(tree.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(tree.OffsetY(), 1000 * RowHeight - page);
  EXPECT_EQ(tree.GetNodeAt(10, tree.ClientHeight() - 1), nodes.back());
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(tree.Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, tree.OffsetY());
  EXPECT_EQ(info.nMax, 1000 * RowHeight - 1);
  SendMessageW(tree.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(tree.OffsetY(), 1000 * RowHeight - page) << "no scrolling past the end";

  tree.Model().Clear();
  EXPECT_EQ(tree.OffsetY(), 0) << "an emptied tree starts at the top";
}

}  // namespace
