// Cost of one full paint of the styled virtual string tree holding 1,000 nodes (ten groups of
// 99 under their roots, all expanded), at the top and scrolled to the middle, through the
// window's own WM_PAINT. Prints figures; asserts nothing.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "shell/UntVSTUtils.h"
#include "ui/Application.h"
#include "ui/VirtualStringTree.h"

namespace {

struct TRecord {
  std::wstring Column1;
  std::wstring Column2;
};

double MillisecondsPerPaint(TVirtualStringTree& tree, int paints) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < paints; ++i) tree.Repaint();
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  return elapsed.count() / paints;
}

}  // namespace

int main() {
  Application().Initialize();
  TForm form;
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 590, 501);
  auto& tree = form.Own<TVirtualStringTree>();
  tree.SetAlign(alClient);
  tree.Header().AddColumn(L"Display Name", 200);
  tree.Header().AddColumn(L"Description", 220);
  tree.Header().SetBackground(clWhite);
  tree.SetDefaultNodeHeight(26);
  ApplyTreeStyle(&tree);
  tree.Header().OnHeaderDrawQueryElements = [](THeaderPaintInfo&, THeaderPaintElements& e) {
    e = hpeBackground;
  };
  tree.Header().OnAdvancedHeaderDraw = DrawHeaderBackground;
  tree.OnGetNodeDataSize = [] { return std::any(TRecord{}); };
  tree.OnInitNode = [&](PVirtualNode node) { tree.Model().SetCheckType(node, ctTriStateCheckBox); };
  tree.OnGetText = [&](PVirtualNode node, TColumnIndex column, TVSTTextType, std::wstring& text) {
    if (const auto* record = tree.Model().GetNodeData<TRecord>(node)) {
      text = column == 0 ? record->Column1 : record->Column2;
    }
  };
  tree.OnBeforeCellPaint = [&](TCanvas& canvas, PVirtualNode node, TColumnIndex,
                               const TRect& cell) {
    canvas.Brush.Color = tree.Model().GetNodeLevel(node) == 0 ? RgbHex(0xEEF2F3) : RgbHex(0xF8D7DA);
    canvas.FillRect(cell);
  };

  TVirtualTreeModel& model = tree.Model();
  model.BeginUpdate();
  for (int group = 0; group < 10; ++group) {
    PVirtualNode root = model.AddChild(nullptr);
    model.GetNodeData<TRecord>(root)->Column1 = L"Group " + std::to_wstring(group);
    for (int i = 0; i < 99; ++i) {
      PVirtualNode node = model.AddChild(root);
      *model.GetNodeData<TRecord>(node) = {L"Probe " + std::to_wstring(i),
                                           L"What this probe collects and sends"};
      model.WriteCheckState(node, i % 2 ? csCheckedNormal : csUncheckedNormal);
    }
  }
  model.FullExpand();
  model.EndUpdate();
  form.Show();
  tree.Repaint();

  std::printf("tree of %zu nodes, %d x %d\n", model.TotalCount(), tree.Width(), tree.Height());
  for (const int offset : {0, 500 * 26}) {
    tree.SetOffsetY(offset);
    tree.Repaint();
    std::printf("  at offset %6d: %6.3f ms per full paint (200 paints)\n", tree.OffsetY(),
                MillisecondsPerPaint(tree, 200));
  }
  return 0;
}
