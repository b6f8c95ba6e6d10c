#include "ui/GdiPlus.h"

#include <mutex>

#include "ui/Bitmap.h"
#include "ui/Canvas.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

class TGdiPlusSession {
 public:
  TGdiPlusSession() {
    GdiplusStartupInput input{};
    input.GdiplusVersion = 1;
    FOk = GdiplusStartup(&FToken, &input, nullptr) == Gdiplus::Ok;
  }
  ~TGdiPlusSession() {
    if (FOk) GdiplusShutdown(FToken);
  }
  bool Ok() const { return FOk; }

 private:
  ULONG_PTR FToken = 0;
  bool FOk = false;
};

}  // namespace

bool EnsureGdiPlus() {
  static TGdiPlusSession session;
  return session.Ok();
}

uint32_t ColorToArgb(TColor color, uint8_t alpha) {
  const COLORREF rgb = ColorToRGB(color);
  return (uint32_t(alpha) << 24) | (uint32_t(GetRValue(rgb)) << 16) |
         (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

TGpPath::TGpPath(TGpFillMode mode) {
  if (EnsureGdiPlus()) {
    GdipCreatePath(mode == gfmAlternate ? FillModeAlternate : FillModeWinding, FPath.Put());
  }
}

void TGpPath::AddArc(float x, float y, float width, float height, float start, float sweep) {
  if (FPath) GdipAddPathArc(FPath.Get(), x, y, width, height, start, sweep);
}

void TGpPath::StartFigure() {
  if (FPath) GdipStartPathFigure(FPath.Get());
}

void TGpPath::CloseFigure() {
  if (FPath) GdipClosePathFigure(FPath.Get());
}

TGpCanvas::TGpCanvas(HDC dc) {
  if (EnsureGdiPlus() && dc) GdipCreateFromHDC(dc, FGraphics.Put());
}

TGpCanvas::TGpCanvas(TBitmap& bitmap) {
  if (!EnsureGdiPlus() || bitmap.PixelFormat() != pf32bit || bitmap.Empty()) return;
  GdiFlush();
  if (GdipCreateBitmapFromScan0(bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                                PixelFormat32bppPARGB, bitmap.ScanLine(0),
                                FBitmap.Put()) != Gdiplus::Ok) {
    return;
  }
  GdipGetImageGraphicsContext(FBitmap.Get(), FGraphics.Put());
}

void TGpCanvas::SetAntiAlias(bool on) {
  if (!FGraphics) return;
  GdipSetSmoothingMode(FGraphics.Get(), on ? SmoothingModeAntiAlias : SmoothingModeNone);
}

TGpBrushHandle TGpCanvas::Brush(uint32_t argb) const {
  TGpBrushHandle brush;
  GdipCreateSolidFill(argb, brush.Put());
  return brush;
}

TGpPenHandle TGpCanvas::Pen(uint32_t argb, float width) const {
  TGpPenHandle pen;
  GdipCreatePen1(argb, width, UnitPixel, pen.Put());
  return pen;
}

void TGpCanvas::FillPath(const TGpPath& path, uint32_t argb) {
  if (!FGraphics || !path.Handle()) return;
  auto brush = Brush(argb);
  GdipFillPath(FGraphics.Get(), brush.Get(), path.Handle());
}

void TGpCanvas::FillEllipse(float x, float y, float width, float height, uint32_t argb) {
  if (!FGraphics) return;
  auto brush = Brush(argb);
  GdipFillEllipse(FGraphics.Get(), brush.Get(), x, y, width, height);
}

void TGpCanvas::FillPie(float x, float y, float width, float height, float start, float sweep,
                        uint32_t argb) {
  if (!FGraphics) return;
  auto brush = Brush(argb);
  GdipFillPie(FGraphics.Get(), brush.Get(), x, y, width, height, start, sweep);
}

void TGpCanvas::FillRectangle(float x, float y, float width, float height, uint32_t argb) {
  if (!FGraphics) return;
  auto brush = Brush(argb);
  GdipFillRectangle(FGraphics.Get(), brush.Get(), x, y, width, height);
}

void TGpCanvas::DrawEllipse(float x, float y, float width, float height, float penWidth,
                            uint32_t argb) {
  if (!FGraphics) return;
  auto pen = Pen(argb, penWidth);
  GdipDrawEllipse(FGraphics.Get(), pen.Get(), x, y, width, height);
}

void TGpCanvas::DrawPie(float x, float y, float width, float height, float start, float sweep,
                        float penWidth, uint32_t argb) {
  if (!FGraphics) return;
  auto pen = Pen(argb, penWidth);
  GdipDrawPie(FGraphics.Get(), pen.Get(), x, y, width, height, start, sweep);
}
