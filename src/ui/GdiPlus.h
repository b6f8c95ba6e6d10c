// Anti-aliased filling of paths, ellipses, pies and rectangles through GDI+'s flat interface.
// A TGpCanvas draws either on a DC (opaque surfaces) or straight into the pixels of a 32-bit
// premultiplied bitmap, so the shapes keep their alpha for per-pixel composition.
#pragma once

#include <windows.h>

// GDI+'s header needs the COM declarations first and does not include them itself.
#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>

#include "platform/win32/UniqueHandle.h"
#include "ui/model/UiTypes.h"

class TBitmap;

namespace gp_detail {
using namespace Gdiplus::DllExports;
inline void DeleteGraphics(Gdiplus::GpGraphics* g) { GdipDeleteGraphics(g); }
inline void DeletePath(Gdiplus::GpPath* p) { GdipDeletePath(p); }
inline void DeleteBrush(Gdiplus::GpSolidFill* b) { GdipDeleteBrush(b); }
inline void DeletePen(Gdiplus::GpPen* p) { GdipDeletePen(p); }
inline void DisposeBitmap(Gdiplus::GpBitmap* b) { GdipDisposeImage(b); }
}  // namespace gp_detail

using TGpGraphicsHandle = TUniqueHandle<Gdiplus::GpGraphics*, gp_detail::DeleteGraphics>;
using TGpPathHandle = TUniqueHandle<Gdiplus::GpPath*, gp_detail::DeletePath>;
using TGpBrushHandle = TUniqueHandle<Gdiplus::GpSolidFill*, gp_detail::DeleteBrush>;
using TGpPenHandle = TUniqueHandle<Gdiplus::GpPen*, gp_detail::DeletePen>;
using TGpBitmapHandle = TUniqueHandle<Gdiplus::GpBitmap*, gp_detail::DisposeBitmap>;

// GDI+ is started once per process, on first use, and shut down at exit.
bool EnsureGdiPlus();

// 0xAARRGGBB from a colour (system colours looked up) and an alpha.
uint32_t ColorToArgb(TColor color, uint8_t alpha = 255);

enum TGpFillMode { gfmAlternate, gfmWinding };

class TGpPath {
 public:
  explicit TGpPath(TGpFillMode mode = gfmAlternate);
  void AddArc(float x, float y, float width, float height, float start, float sweep);
  void StartFigure();
  void CloseFigure();
  Gdiplus::GpPath* Handle() const { return FPath.Get(); }

 private:
  TGpPathHandle FPath;
};

class TGpCanvas {
 public:
  explicit TGpCanvas(HDC dc);
  // Draws into the bitmap's pixels; the bitmap must be 32-bit (premultiplied alpha).
  explicit TGpCanvas(TBitmap& bitmap);

  bool Ok() const { return static_cast<bool>(FGraphics); }
  void SetAntiAlias(bool on);
  void FillPath(const TGpPath& path, uint32_t argb);
  void FillEllipse(float x, float y, float width, float height, uint32_t argb);
  void FillPie(float x, float y, float width, float height, float start, float sweep,
               uint32_t argb);
  void FillRectangle(float x, float y, float width, float height, uint32_t argb);
  void DrawEllipse(float x, float y, float width, float height, float penWidth, uint32_t argb);
  // The arc and its two radii.
  void DrawPie(float x, float y, float width, float height, float start, float sweep,
               float penWidth, uint32_t argb);

 private:
  TGpBrushHandle Brush(uint32_t argb) const;
  TGpPenHandle Pen(uint32_t argb, float width) const;

  TGpBitmapHandle FBitmap;  // declared first: the graphics object goes before its bitmap
  TGpGraphicsHandle FGraphics;
};
