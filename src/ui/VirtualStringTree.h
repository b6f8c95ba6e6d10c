// The virtual string tree: a windowed control that shows a TVirtualTreeModel in rows of columns
// under a header. The owner supplies every text, image and colour through events; the control
// keeps no copy of them, and paints only the rows in view. Check boxes toggle by a click on the
// box or the space key; the model carries the tri-state rules and reports each change.
#pragma once

#include <functional>
#include <string>

#include "ui/GdiHandles.h"
#include "ui/ImageList.h"
#include "ui/VirtualTreeHeader.h"
#include "ui/WinControl.h"
#include "ui/model/TreeRows.h"
#include "ui/model/VirtualTreeModel.h"

// The option sets carry the names designs use. The control acts on the paint options
// toHideFocusRect, toShowButtons, toShowRoot, toShowTreeLines and the two vertical grid-line
// options, on toCheckSupport and toToggleOnDblClick, on toFullRowSelect and toRightClickSelect,
// and on toAutoSpanColumns; the model tracks tri-state check boxes always; the rest are kept for
// the designs that set them (this tree has no drag and drop, sorting or node editing).
enum TVTPaintOption : uint32_t {
  toHideFocusRect = 1 << 0,
  toShowButtons = 1 << 1,
  toShowDropmark = 1 << 2,
  toShowRoot = 1 << 3,
  toShowTreeLines = 1 << 4,
  toShowVertGridLines = 1 << 5,
  toFullVertGridLines = 1 << 6,
  toThemeAware = 1 << 7,
  toUseBlendedImages = 1 << 8,
  toUseExplorerTheme = 1 << 9,
};
enum TVTAutoOption : uint32_t {
  toAutoDropExpand = 1 << 0,
  toAutoScrollOnExpand = 1 << 1,
  toAutoSort = 1 << 2,
  toAutoSpanColumns = 1 << 3,  // text runs on over the next columns while they are empty
  toAutoTristateTracking = 1 << 4,
  toAutoDeleteMovedNodes = 1 << 5,
  toAutoChangeScale = 1 << 6,
};
enum TVTMiscOption : uint32_t {
  toCheckSupport = 1 << 0,
  toFullRepaintOnResize = 1 << 1,
  toInitOnSave = 1 << 2,
  toToggleOnDblClick = 1 << 3,
  toWheelPanning = 1 << 4,
  toVariableNodeHeight = 1 << 5,
  toNodeHeightResize = 1 << 6,
};
enum TVTSelectionOption : uint32_t {
  toFullRowSelect = 1 << 0,
  toRightClickSelect = 1 << 1,
};

struct TVTOptions {
  uint32_t PaintOptions = toShowButtons | toShowRoot | toShowTreeLines | toThemeAware;
  uint32_t AutoOptions = toAutoTristateTracking | toAutoDeleteMovedNodes;
  uint32_t MiscOptions = toCheckSupport;
  uint32_t SelectionOptions = 0;
};

struct TVTColors {
  TColor SelectionColor = RgbHex(0x3399FF);  // the selected row while the tree has the focus
  TColor UnfocusedColor = RgbHex(0xCCCCCC);  // the selected row otherwise
  TColor DropMarkColor = RgbHex(0x3399FF);
  TColor DropTargetColor = RgbHex(0x3399FF);
  TColor DisabledColor = RgbHex(0x808080);  // text of a disabled tree
  TColor TreeLineColor = RgbHex(0xA0A0A0);
};

enum TVTImageKind { ikNormal, ikSelected, ikState, ikOverlay };
enum TVSTTextType { ttNormal, ttStatic };

class TVirtualStringTree : public TCustomControl {
 public:
  explicit TVirtualStringTree(TWinControl* parent = nullptr);
  ~TVirtualStringTree() override;

  // The nodes, their records, expansion and check states; workers fill it through this.
  TVirtualTreeModel& Model() { return FModel; }
  TVTHeader& Header() { return FHeader; }
  TVTOptions& TreeOptions() { return FOptions; }
  // Call after changing TreeOptions or Colors.
  void OptionsChanged();
  TVTColors& Colors() { return FColors; }

  // At 96 dpi, as the indent.
  int DefaultNodeHeight() const { return FNodeHeight; }
  void SetDefaultNodeHeight(int pixels);
  int Indent() const { return FIndent; }
  // Not owned; column 0 shows its images.
  void SetImages(const TImageList* images);
  std::wstring DefaultText;

  // Client y of the first row's top (below the header) and the vertical scroll position.
  int RowsTop() const;
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int offset);
  // The shown node at a client point, or null.
  PVirtualNode GetNodeAt(int x, int y) const;
  // The node's row and its check box in client coordinates (empty when not shown).
  TRect GetDisplayRect(PVirtualNode node) const;
  TRect CheckBoxRect(PVirtualNode node) const;

  // Focus and selection (single): reports OnFocusChanged and OnChange.
  void SetFocusedNode(PVirtualNode node);
  void ScrollIntoView(PVirtualNode node);

  // The record a new node gets (the node data size of designs).
  std::function<std::any()> OnGetNodeDataSize;
  std::function<void(PVirtualNode)> OnInitNode;
  std::function<void(PVirtualNode)> OnFreeNode;
  std::function<void(PVirtualNode, TColumnIndex, TVSTTextType, std::wstring& text)> OnGetText;
  std::function<void(PVirtualNode, TVTImageKind, TColumnIndex, bool& ghosted, int& index)>
      OnGetImageIndex;
  // Just before a cell's text is drawn: the handler sets the canvas font's colour.
  std::function<void(TCanvas&, PVirtualNode, TColumnIndex, TVSTTextType)> OnPaintText;
  // The cell's background, before the selection and the content.
  std::function<void(TCanvas&, PVirtualNode, TColumnIndex, const TRect& cellRect)>
      OnBeforeCellPaint;
  // The selection changed.
  std::function<void(PVirtualNode)> OnChange;
  std::function<void(PVirtualNode, TColumnIndex)> OnFocusChanged;
  // A node's check state changed (a click, the space key or tri-state propagation).
  std::function<void(PVirtualNode)> OnChecked;
  // The tooltip of the cell under the mouse; an empty text shows none.
  std::function<void(PVirtualNode, TColumnIndex, std::wstring& hint)> OnGetHint;

  // Sets the column to the width of its widest cell (indent, check box, image and text), within
  // its minimum and the room the other columns leave: what a double click on its edge does.
  void FitColumnToContents(TColumnIndex column);
  // The column whose edge a drag of the header is moving now, or NoColumn.
  TColumnIndex SizingColumn() const { return FSizing.Column; }

  // What the tooltip says for the cell under the mouse now (empty: no tooltip).
  const std::wstring& CurrentHint() const { return FHint; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  // The columns keep their widths at the new scale.
  void ChangeScale(TDpiScale from, TDpiScale to) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  struct TRowParts;
  TRowParts RowParts(PVirtualNode node, int rowTop) const;
  bool ShowsCheckBox(PVirtualNode node) const;
  int ContentHeight() const;
  // The node height and the indent in device pixels.
  int RowHeight() const;
  int IndentWidth() const;
  int PageHeight() const;
  void ModelChanged();
  void UpdateScrollBar();
  void Scroll(WPARAM request);
  PVirtualNode NodeAtRow(int row) const;
  int RowOf(PVirtualNode node) const;
  TScrollMetrics ScrollMetrics() const;
  TRowGeometry Geometry() const;
  void MoveFocus(TNavigationKey key);
  void ToggleExpanded(PVirtualNode node);
  void UpdateHint(int x, int y);
  void RelayToToolTip(const TMessage& message);
  void HandleMessage(TMessage& message);

  void PaintRow(PVirtualNode node, int top, int width);
  void PaintCell(PVirtualNode node, TColumnIndex column, const TRect& cell, const TRowParts& parts);
  void PaintTreeLines(PVirtualNode node, const TRect& row);
  void PaintButton(const TRect& box, bool expanded);
  void PaintCheckBox(const TRect& box, TCheckState state);
  std::wstring CellText(PVirtualNode node, TColumnIndex column) const;
  // Where a cell's text begins, from the cell's left edge (column 0: after the node's indent,
  // check box and image).
  int TextLeft(PVirtualNode node, TColumnIndex column) const;
  bool SetSizingCursor();

  TVirtualTreeModel FModel;
  TVTHeader FHeader;
  TVTOptions FOptions;
  TVTColors FColors;
  TCanvas FHeaderCanvas;
  const TImageList* FImages = nullptr;
  int FNodeHeight = 18;
  int FIndent = 18;
  int FOffsetY = 0;
  TWheelAccumulator FWheel;
  // The node whose check box took the button press; compared, never followed, on release.
  PVirtualNode FPressedCheck = nullptr;
  // A column edge being dragged: the column, and the pointer's x and the width at the press.
  struct TSizing {
    TColumnIndex Column = NoColumn;
    int StartX = 0;
    int StartWidth = 0;
  } FSizing;
  // Made on the first hint asked for; the node and column it speaks of are compared, never
  // followed.
  TWindowHandle FToolTip;
  PVirtualNode FHintNode = nullptr;
  TColumnIndex FHintColumn = NoColumn;
  std::wstring FHint;
};
