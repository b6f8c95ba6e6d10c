// The header of the virtual string tree: its columns (caption and width), height, font,
// background and options, the automatic width of one column, and its painting, which an owner
// may take over element by element.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/model/DpiScale.h"

using TColumnIndex = int;
inline constexpr TColumnIndex NoColumn = -1;

enum THeaderOption : uint32_t {
  hoAutoResize = 1 << 0,  // the auto-size column takes the width the others leave
  hoColumnResize = 1 << 1,
  hoDblClickResize = 1 << 2,
  hoOwnerDraw = 1 << 3,  // OnHeaderDrawQueryElements / OnAdvancedHeaderDraw are asked
  hoShowImages = 1 << 4,
  hoVisible = 1 << 5,
};
using THeaderOptions = uint32_t;

enum THeaderPaintElement : uint8_t {
  hpeBackground = 1 << 0,
  hpeText = 1 << 1,
};
using THeaderPaintElements = uint8_t;

struct THeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;
  // The cell's column, or NoColumn for the part of the header beyond the last column.
  TColumnIndex Column = NoColumn;
  TRect PaintRectangle;
};

struct TVirtualTreeColumn {
  std::wstring Text;
  int Width = 50;
  int MinWidth = 10;
};

class TVTHeader {
 public:
  // changed is called after every change that alters the header's look or the columns' widths;
  // the tree then fits the columns to its width again.
  explicit TVTHeader(std::function<void()> changed);

  TColumnIndex ColumnCount() const { return TColumnIndex(FColumns.size()); }
  TColumnIndex AddColumn(const std::wstring& text, int width);
  const TVirtualTreeColumn& Column(TColumnIndex index) const { return FColumns[size_t(index)]; }
  void SetColumnText(TColumnIndex index, const std::wstring& text);
  void SetColumnWidth(TColumnIndex index, int width);
  // Left edge of the column and of the part beyond the last one.
  int ColumnLeft(TColumnIndex index) const;
  // The column under a client x, or NoColumn.
  TColumnIndex ColumnAt(int x) const;

  // In device pixels; the heights set are at 96 dpi.
  int Height() const { return ProgramScale().Scale(std::max(FHeight, FMinHeight)); }
  void SetHeight(int pixels);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int pixels);
  THeaderOptions Options() const { return FOptions; }
  void SetOptions(THeaderOptions options);
  bool Visible() const { return FOptions & hoVisible; }
  // The column that hoAutoResize fits to the remaining width, or NoColumn.
  TColumnIndex AutoSizeIndex() const { return FAutoSizeIndex; }
  void SetAutoSizeIndex(TColumnIndex index);
  TColor Background() const { return FBackground; }
  void SetBackground(TColor color);
  // Paint with the tree's font instead of Font.
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TFont& Font() { return FFont; }

  // Gives the auto-size column what the others leave of clientWidth (at least its minimum).
  void FitColumns(int clientWidth);

  // The column whose right edge the mouse may drag at client point (x, y) of the tree, or
  // NoColumn: only inside a visible header with column resizing on, and never the edge of the
  // auto-size column, which follows the others.
  TColumnIndex ResizableEdgeAt(int x, int y) const;
  // The most the column may take of clientWidth, the auto-size column keeping its minimum.
  int RoomFor(TColumnIndex index, int clientWidth) const;
  std::vector<int> Widths() const;

  // Paints the header across width on canvas (its font already chosen); elements that the owner
  // asks for are left to it.
  std::function<void(THeaderPaintInfo&, THeaderPaintElements&)> OnHeaderDrawQueryElements;
  std::function<void(THeaderPaintInfo&, THeaderPaintElements)> OnAdvancedHeaderDraw;
  void Paint(TCanvas& canvas, int width);

 private:
  void PaintCell(TCanvas& canvas, TColumnIndex column, const TRect& rect);
  // The column hoAutoResize fits, or NoColumn.
  TColumnIndex AutoSized() const;

  std::function<void()> FChanged;
  std::vector<TVirtualTreeColumn> FColumns;
  int FHeight = 19;
  int FMinHeight = 10;
  THeaderOptions FOptions = hoVisible | hoColumnResize;
  TColumnIndex FAutoSizeIndex = NoColumn;
  TColor FBackground = clBtnFace;
  bool FParentFont = true;
  TFont FFont;
};
