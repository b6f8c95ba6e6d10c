// The kit's drawing routines. A "buffer" is a 32-bit bitmap with premultiplied alpha that starts
// fully transparent and is composited with per-pixel alpha; the caller owns every bitmap it
// passes or receives. Each routine checks its preconditions and otherwise does nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/model/JustifyLines.h"
#include "kit/model/KyColorMath.h"
#include "kit/model/KyScale.h"
#include "kit/model/KyTypes.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/Picture.h"
#include "ui/PngImage.h"

class TControl;

// BlendColors (model/KyColorMath.h) is part of this set of routines.

// The colour resolved to RGB (system colours looked up) as 0xAARRGGBB with alpha 255. clNone
// has white colour bytes, so a part painted through here in clNone is white, not left out.
uint32_t ColorToGPColor(TColor color);

// Makes the bitmap a transparent 32-bit premultiplied buffer of that size; 0 x 0 is allowed.
void InitBitmap32(TBitmap* bitmap, int width, int height);
// Sets every pixel of a 32-bit bitmap of at least 1 x 1 to transparent black.
void ClearBitmap32(TBitmap* bitmap);
// Stretches a 32-bit bitmap to the new size; 0 keeps that dimension.
void ResizeBitmap32(TBitmap* bitmap, int width, int height);
// Recolours a premultiplied 32-bit buffer to one colour, keeping each pixel's alpha.
void TintBitmap32(TBitmap* bitmap, TColor color);
// Turns a 32-bit bitmap grey, keeping alpha.
void GrayscaleBitmap32(TBitmap* bitmap);

// Widths of text in the font selected into the device context.
class TDcTextMeasurer : public TTextMeasurer {
 public:
  explicit TDcTextMeasurer(HDC dc) : FDc(dc) {}
  int TextWidth(const std::wstring& text) override;
  std::vector<int> PrefixWidths(const std::wstring& text) override;

 private:
  HDC FDc;
};

// A picture that exists and is at least 1 x 1.
bool IsPictureAssigned(const TPicture* picture);
// A glyph is replaced, never taken away: an incoming picture smaller than 1 x 1 becomes the
// current one.
void KeepGlyphWhenEmpty(TPicture& incoming, const TPicture& current);
// A picture (or graphic) of at least 1 x 1.
bool IsGraphicUsable(const TPicture* picture);
bool IsGraphicUsable(const TGraphic* graphic);

// Covers width x height with copies of the picture over the colour under it, shifted left and
// up by the offsets, so that two surfaces can continue one pattern.
void TilePicture(TCanvas* canvas, const TPicture* picture, int width, int height, int offsetX,
                 int offsetY, TColor under);
// A buffer with an anti-aliased rounded rectangle of the colour (plain RGB) at alpha.
std::unique_ptr<TBitmap> CreateRoundRectBitmap(TColor color, int width, int height, int diameter,
                                               uint8_t alpha);
// The same rounded rectangle drawn onto the canvas at rect. Opaque, its straight parts are
// plain fills and only its corners are blended (a blend of the whole is what costs).
void DrawRoundRect(TCanvas& canvas, const TRect& rect, TColor color, int diameter, uint8_t alpha);
// The small triangular arrow in a 9 x 5 (5 x 9) box at (x, y); the canvas keeps the pen.
void DrawArrow(TCanvas* canvas, TColor color, int x, int y, uint8_t direction);
// Brush and pen set to the colour, the rectangle filled.
void FillRectColor(TCanvas& canvas, const TRect& rect, TColor color);
// The rectangle filled with the colour at opacity; nothing for clNone.
void DrawOpacityRect(TCanvas& canvas, const TRect& rect, TColor color, uint8_t opacity);
// The same result through a premultiplied buffer.
void FillRectOpacity32(TCanvas& canvas, const TRect& rect, TColor color, uint8_t opacity);
// Captures the canvas's pixels from its origin into the bitmap (made when missing).
void CopyCanvasRect(TCanvas& canvas, const TRect& rect, std::unique_ptr<TBitmap>& bitmap);
// Paints what the control's parent shows beneath it into the DC (whose origin is the control's
// top-left), so that a see-through control can draw over it.
void DrawParentBackground(TControl* control, HDC dc, bool invalidateParent, int offsetX,
                          int offsetY);

// The PNG stored as a resource of type "KY_IMAGES", at the program's scale: NAME_150 or NAME_200
// where the scale asks for them and they exist (else NAME), resampled to the device size of its
// 96-dpi size. None when missing, an empty image when the data does not decode. Never throws.
std::unique_ptr<TPngImage> LoadResourcePng(const std::wstring& name);
// Always makes the bitmap (empty 32-bit); true when the PNG, at its own size, was loaded into it,
// premultiplied.
bool LoadResourcePngBitmap(const std::wstring& name, std::unique_ptr<TBitmap>& bitmap);

// Composites a buffer onto the canvas at (x, y) with per-pixel alpha and constant opacity.
void DrawBitmap32(TCanvas& canvas, const TBitmap& buffer, int x, int y, uint8_t opacity = 255);
// A premultiplied buffer holding the graphic (PNG, bitmap...) at its own size.
TBitmap GraphicToBitmap32(const TGraphic& graphic);
