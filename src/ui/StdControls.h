// The plain controls the windows are built from: panel, shape, image and label.
#pragma once

#include <string>

#include "ui/Picture.h"
#include "ui/WinControl.h"

// A windowed container filled with its colour.
class TPanel : public TCustomControl {
 public:
  explicit TPanel(TWinControl* parent = nullptr);

 protected:
  void Paint() override;
};

enum TShapeType { stRectangle, stLine };

// A rectangle (pen outline, brush fill) or a line through the middle of the longer side.
class TShape : public TControl {
 public:
  explicit TShape(TWinControl* parent = nullptr) : TControl(parent) {}

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType shape);
  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }

 protected:
  void Paint() override;

 private:
  TShapeType FShape = stRectangle;
  TPen FPen;
  TBrush FBrush;
};

// A picture at the top-left, centred or stretched, drawn with its transparency.
class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent = nullptr) : TControl(parent) {}

  TPicture& Picture() { return FPicture; }
  void SetPicture(const TPicture& picture);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool on);
  bool Center() const { return FCenter; }
  void SetCenter(bool on);

 protected:
  void Paint() override;

 private:
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// How a single line too long for its label ends.
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
// The DrawText flag of an ellipsis position (0 for none).
UINT EllipsisFlags(TEllipsisPosition position);
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Text on its parent, see-through unless Transparent is cleared; AutoSize fits the bounds to
// the text.
class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent = nullptr);

  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout layout);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool on);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool on);
  // Without word wrap only.
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition position);
  // Fits the height (and, without word wrap, the width) to the text.
  void AdjustBounds();
  // The height the text takes at the width, its lines broken at words when WordWrap is set.
  int HeightFor(int width) const;

 protected:
  void Paint() override;

 private:
  UINT TextFlags() const;
  // The text's bounds at the width (0: as wide as the text, on one line).
  TRect Measure(int width) const;

  std::wstring FCaption;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = true;
  bool FAutoSize = true;
  TEllipsisPosition FEllipsisPosition = epNone;
};
