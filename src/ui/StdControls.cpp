#include "ui/StdControls.h"

#include "ui/Bitmap.h"

TPanel::TPanel(TWinControl* parent) : TCustomControl(parent) {}

void TPanel::Paint() {
  if (Color() == clNone) return;
  Canvas().Brush.Color = Color();
  Canvas().Brush.Style = bsSolid;
  Canvas().FillRect(ClientRect());
}

void TShape::SetShape(TShapeType shape) {
  FShape = shape;
  Invalidate();
}

void TShape::Paint() {
  // The pen's width is at 96 dpi.
  Canvas().Pen = FPen;
  Canvas().Pen.Width = ProgramScale().Scale(FPen.Width);
  Canvas().Brush = FBrush;
  if (FShape == stRectangle) {
    // A wide pen is centred on the outline, so the outline moves in by half the pen.
    const int pen = FPen.Style == psClear ? 1 : Canvas().Pen.Width;
    const int inset = pen / 2;
    int width = Width() - pen + 1;
    int height = Height() - pen + 1;
    if (pen == 0) {
      --width;
      --height;
    }
    Canvas().Rectangle(TRect::Bounds(inset, inset, width, height));
    return;
  }
  if (Width() >= Height()) {
    Canvas().MoveTo(0, Height() / 2);
    Canvas().LineTo(Width(), Height() / 2);
  } else {
    Canvas().MoveTo(Width() / 2, 0);
    Canvas().LineTo(Width() / 2, Height());
  }
}

void TImage::SetPicture(const TPicture& picture) {
  FPicture.Assign(picture);
  Invalidate();
}

void TImage::SetStretch(bool on) {
  FStretch = on;
  Invalidate();
}

void TImage::SetCenter(bool on) {
  FCenter = on;
  Invalidate();
}

void TImage::Paint() {
  if (!FPicture.Assigned()) return;
  const TGraphic& graphic = *FPicture.Graphic();
  if (FStretch) {
    Canvas().StretchDraw(TRect::Bounds(0, 0, Width(), Height()), graphic);
  } else if (FCenter) {
    Canvas().Draw((Width() - graphic.Width()) / 2, (Height() - graphic.Height()) / 2, graphic);
  } else {
    Canvas().Draw(0, 0, graphic);
  }
}

TLabel::TLabel(TWinControl* parent) : TControl(parent) {}

void TLabel::SetCaption(const std::wstring& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
  FLayout = layout;
  Invalidate();
}

void TLabel::SetWordWrap(bool on) {
  FWordWrap = on;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool on) {
  FTransparent = on;
  Invalidate();
}

void TLabel::SetAutoSize(bool on) {
  FAutoSize = on;
  AdjustBounds();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition position) {
  if (position == FEllipsisPosition) return;
  FEllipsisPosition = position;
  Invalidate();
}

UINT EllipsisFlags(TEllipsisPosition position) {
  switch (position) {
    case epPathEllipsis:
      return DT_PATH_ELLIPSIS;
    case epEndEllipsis:
      return DT_END_ELLIPSIS;
    case epWordEllipsis:
      return DT_WORD_ELLIPSIS;
    default:
      return 0;
  }
}

UINT TLabel::TextFlags() const {
  UINT flags = DT_NOPREFIX;
  flags |= FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
  flags |= FWordWrap ? DT_WORDBREAK : (DT_SINGLELINE | EllipsisFlags(FEllipsisPosition));
  return flags;
}

TRect TLabel::Measure(int width) const {
  TBitmap scratch(1, 1, pf32bit);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font = Font();
  TRect rect = TRect::Bounds(0, 0, width, 0);
  canvas.DrawText(FCaption.empty() ? std::wstring(L" ") : FCaption, rect,
                  TextFlags() | DT_CALCRECT);
  return rect;
}

void TLabel::AdjustBounds() {
  if (!FAutoSize) return;
  const TRect rect = Measure(FWordWrap ? Width() : 0);
  SetBounds(Left(), Top(), FWordWrap ? Width() : rect.Width(), rect.Height());
}

int TLabel::HeightFor(int width) const { return Measure(FWordWrap ? width : 0).Height(); }

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = TRect::Bounds(0, 0, Width(), Height());
  if (!FTransparent) {
    canvas.Brush.Color = Color();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(client);
  }
  canvas.Brush.Style = bsClear;
  TRect measured = client;
  canvas.DrawText(FCaption, measured, TextFlags() | DT_CALCRECT);
  TRect target = client;
  if (FLayout == tlCenter) target.Top += (client.Height() - measured.Height()) / 2;
  if (FLayout == tlBottom) target.Top = client.Bottom - measured.Height();
  if (!Enabled()) canvas.Font.SetColor(RgbHex(0xA0A0A0));
  canvas.DrawText(FCaption, target, TextFlags());
}
