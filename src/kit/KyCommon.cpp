#include "kit/KyCommon.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "kit/model/KyDrawPlans.h"
#include "kit/model/PictureResample.h"
#include "kit/model/RoundRectCoverage.h"
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/GdiPlus.h"
#include "ui/WinControl.h"

namespace {

std::span<uint32_t> Pixels(TBitmap& bitmap) {
  GdiFlush();
  return {reinterpret_cast<uint32_t*>(bitmap.ScanLine(0)),
          size_t(bitmap.Width()) * size_t(bitmap.Height())};
}

bool Usable32(const TBitmap* bitmap) {
  return bitmap && bitmap->PixelFormat() == pf32bit && bitmap->Width() >= 1 &&
         bitmap->Height() >= 1;
}

}  // namespace

uint32_t ColorToGPColor(TColor color) {
  // The class library reads clNone as black; its own bytes are white.
  return kit::RgbToArgb(color == clNone ? clWhite : ColorToRGB(color), 255);
}

void InitBitmap32(TBitmap* bitmap, int width, int height) {
  if (!bitmap) return;
  if (bitmap->PixelFormat() != pf32bit) bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(std::max(width, 0), std::max(height, 0));
  bitmap->SetAlphaFormat(afPremultiplied);
  bitmap->Clear();
}

void ClearBitmap32(TBitmap* bitmap) {
  if (!Usable32(bitmap)) return;
  bitmap->Clear();
}

void ResizeBitmap32(TBitmap* bitmap, int width, int height) {
  if (!Usable32(bitmap)) return;
  if (width == 0) width = bitmap->Width();
  if (height == 0) height = bitmap->Height();
  TBitmap resized;
  InitBitmap32(&resized, width, height);
  GdiFlush();
  // Premultiplied samples stretch correctly with a plain colour-and-alpha copy.
  SetStretchBltMode(resized.Dc(), COLORONCOLOR);
  StretchBlt(resized.Dc(), 0, 0, width, height, bitmap->Dc(), 0, 0, bitmap->Width(),
             bitmap->Height(), SRCCOPY);
  GdiFlush();
  const TAlphaFormat alpha = bitmap->AlphaFormat();
  *bitmap = resized;
  bitmap->SetAlphaFormat(alpha);
}

void TintBitmap32(TBitmap* bitmap, TColor color) {
  if (!Usable32(bitmap) || bitmap->AlphaFormat() != afPremultiplied || color == clNone) return;
  kit::TintPixels(Pixels(*bitmap), ColorToRGB(kit::NonZeroColor(color)));
}

void GrayscaleBitmap32(TBitmap* bitmap) {
  if (!Usable32(bitmap)) return;
  kit::GrayscalePixels(Pixels(*bitmap));
}

bool IsPictureAssigned(const TPicture* picture) { return picture && picture->Assigned(); }

int TDcTextMeasurer::TextWidth(const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(FDc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

std::vector<int> TDcTextMeasurer::PrefixWidths(const std::wstring& text) {
  std::vector<int> widths(text.size());
  SIZE size{};
  if (!text.empty() &&
      !GetTextExtentExPointW(FDc, text.c_str(), int(text.size()), 0, nullptr, widths.data(), &size))
    return TTextMeasurer::PrefixWidths(text);
  return widths;
}

bool IsGraphicUsable(const TPicture* picture) { return IsPictureAssigned(picture); }

bool IsGraphicUsable(const TGraphic* graphic) { return graphic && !graphic->Empty(); }

void TilePicture(TCanvas* canvas, const TPicture* picture, int width, int height, int offsetX,
                 int offsetY, TColor under) {
  if (!canvas || !canvas->Handle() || !IsPictureAssigned(picture) || width < 1 || height < 1)
    return;
  // A PNG's own pixels are read in place: no premultiplied copy of the picture first.
  const auto* png = dynamic_cast<const TPngImage*>(picture->Graphic());
  if (png && png->Pixels().PixelFormat() != pf32bit) png = nullptr;
  const TBitmap converted = png ? TBitmap() : GraphicToBitmap32(*picture->Graphic());
  const TBitmap& texture = png ? png->Pixels() : converted;
  const int pw = texture.Width(), ph = texture.Height();
  if (pw < 1 || ph < 1) return;
  // Where one copy covers the area along an axis (the caption bar is a strip of a tall picture)
  // only the part of it that shows is made into the brush.
  const kit::TTilePlan plan = kit::TileGrid(pw, ph, width, height, offsetX, offsetY);
  struct TSpan {
    int From, Count, Origin;
  };
  auto shown = [](int first, int size, int extent) {
    return first <= 0 && first + size >= extent ? TSpan{-first, extent, 0} : TSpan{0, size, first};
  };
  const TSpan columns = shown(plan.First.X, pw, width), rows = shown(plan.First.Y, ph, height);
  // The picture over the colour, once; the area is then one fill with it as the brush, where a
  // blend of every copy cost a blend each.
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = columns.Count;
  header.biHeight = -rows.Count;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  constexpr size_t headerWords = sizeof(header) / sizeof(uint32_t);
  const size_t count = size_t(columns.Count) * size_t(rows.Count);
  std::vector<uint32_t> dib(headerWords + count);
  std::memcpy(dib.data(), &header, sizeof(header));
  const std::span<uint32_t> pixels(dib.data() + headerWords, count);
  GdiFlush();
  for (int y = 0; y < rows.Count; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(texture.ScanLine(rows.From + y));
    std::memcpy(&pixels[size_t(y) * size_t(columns.Count)], line + columns.From,
                size_t(columns.Count) * 4);
  }
  if (png) kit::PremultiplyPixels(pixels);
  const uint32_t opaque = kit::RgbToArgb(ColorToRGB(under), 255);
  for (uint32_t& pixel : pixels) pixel = kit::OverOpaque(pixel, opaque);
  const TBrushHandle brush(CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS));
  if (!brush) return;
  // The brush's origin is in device pixels: where the first copy lands on the device.
  POINT origin{columns.Origin, rows.Origin};
  LPtoDP(canvas->Handle(), &origin, 1);
  POINT previous{};
  SetBrushOrgEx(canvas->Handle(), ((origin.x % columns.Count) + columns.Count) % columns.Count,
                ((origin.y % rows.Count) + rows.Count) % rows.Count, &previous);
  const RECT area{0, 0, width, height};
  FillRect(canvas->Handle(), &area, brush.Get());
  SetBrushOrgEx(canvas->Handle(), previous.x, previous.y, nullptr);
}

void KeepGlyphWhenEmpty(TPicture& incoming, const TPicture& current) {
  if (!IsPictureAssigned(&incoming)) incoming = current;
}

std::unique_ptr<TBitmap> CreateRoundRectBitmap(TColor color, int width, int height, int diameter,
                                               uint8_t alpha) {
  auto buffer = std::make_unique<TBitmap>();
  InitBitmap32(buffer.get(), width, height);
  if (buffer->Empty()) return buffer;
  const kit::TRoundRectShape shape{width, height, diameter};
  GdiFlush();
  for (int y = 0; y < height; ++y) {
    kit::FillRoundRectRow({reinterpret_cast<uint32_t*>(buffer->ScanLine(y)), size_t(width)}, shape,
                          y, 0, color & 0xFFFFFF, alpha);
  }
  return buffer;
}

void DrawRoundRect(TCanvas& canvas, const TRect& rect, TColor color, int diameter, uint8_t alpha) {
  const kit::TRoundRectShape shape{rect.Width(), rect.Height(), diameter};
  if (shape.Width < 1 || shape.Height < 1 || !canvas.Handle()) return;
  const int side = kit::RoundRectCornerSide(shape);
  const int right = shape.Width - 1, bottom = shape.Height - 1;
  if (alpha != 255 || 2 * side > right || 2 * side > bottom) {
    CreateRoundRectBitmap(color, shape.Width, shape.Height, diameter, alpha)
        ->DrawTo(canvas.Handle(), rect);
    return;
  }
  const TColor rgb = color & 0xFFFFFF;
  FillRectColor(canvas, {rect.Left + side, rect.Top, rect.Left + right - side, rect.Top + bottom},
                rgb);
  FillRectColor(canvas, {rect.Left, rect.Top + side, rect.Left + right, rect.Top + bottom - side},
                rgb);
  if (side == 0) return;
  TBitmap corner;
  InitBitmap32(&corner, side, side);
  GdiFlush();
  for (const TPoint at : {TPoint{0, 0}, TPoint{right - side, 0}, TPoint{0, bottom - side},
                          TPoint{right - side, bottom - side}}) {
    for (int y = 0; y < side; ++y) {
      kit::FillRoundRectRow({reinterpret_cast<uint32_t*>(corner.ScanLine(y)), size_t(side)}, shape,
                            at.Y + y, at.X, rgb, 255);
    }
    corner.DrawTo(canvas.Handle(), TRect::Bounds(rect.Left + at.X, rect.Top + at.Y, side, side));
  }
}

void DrawArrow(TCanvas* canvas, TColor color, int x, int y, uint8_t direction) {
  if (!canvas) return;
  const std::vector<kit::TArrowPixel> pixels = kit::ArrowPixels(direction);
  if (pixels.empty()) return;
  canvas->Pen.Color = color;
  canvas->Pen.Style = psSolid;
  // The arrow's pixels are designed at 96 dpi: each covers its scaled cell.
  const TDpiScale scale = ProgramScale();
  for (const kit::TArrowPixel& p : pixels) {
    const TRect cell = scale.Rect(TRect::Bounds(p.X, p.Y, 1, 1));
    for (int py = y + cell.Top; py < y + cell.Bottom; ++py) {
      for (int px = x + cell.Left; px < x + cell.Right; ++px) {
        if (p.Kind == kit::TArrowPixel::Set) {
          canvas->SetPixel(px, py, color);
        } else {
          canvas->SetPixel(px, py, BlendColors(color, canvas->Pixel(px, py), 222));
        }
      }
    }
  }
}

void FillRectColor(TCanvas& canvas, const TRect& rect, TColor color) {
  canvas.Brush.Color = color;
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = color;
  canvas.FillRect(rect);
}

void DrawOpacityRect(TCanvas& canvas, const TRect& rect, TColor color, uint8_t opacity) {
  if (color == clNone || rect.Width() < 1 || rect.Height() < 1) return;
  TBitmap fill(rect.Width(), rect.Height(), pf32bit);
  const uint32_t pixel = kit::RgbToArgb(ColorToRGB(color), 255);
  for (uint32_t& p : Pixels(fill)) p = pixel;
  fill.SetAlphaFormat(afIgnored);
  fill.DrawTo(canvas.Handle(), rect, opacity);
}

void FillRectOpacity32(TCanvas& canvas, const TRect& rect, TColor color, uint8_t opacity) {
  if (color == clNone || rect.Width() < 1 || rect.Height() < 1) return;
  TBitmap fill;
  InitBitmap32(&fill, rect.Width(), rect.Height());
  const uint32_t pixel = kit::OpacityPixel(ColorToRGB(kit::NonZeroColor(color)), opacity);
  for (uint32_t& p : Pixels(fill)) p = pixel;
  fill.DrawTo(canvas.Handle(), rect, 255);
}

void CopyCanvasRect(TCanvas& canvas, const TRect& rect, std::unique_ptr<TBitmap>& bitmap) {
  if (!bitmap) bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(std::max(rect.Width(), 0), std::max(rect.Height(), 0));
  if (bitmap->Empty() || !canvas.Handle()) return;
  BitBlt(bitmap->Dc(), 0, 0, rect.Width(), rect.Height(), canvas.Handle(), 0, 0, SRCCOPY);
  GdiFlush();
}

void DrawParentBackground(TControl* control, HDC dc, bool invalidateParent, int offsetX,
                          int offsetY) {
  if (!control || !dc) return;
  TWinControl* parent = control->Parent();
  if (!parent || !parent->HandleAllocated()) return;
  {
    TSavedDc saved(dc);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x - control->Left() - offsetX, origin.y - control->Top() - offsetY,
                     nullptr);
    IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
    HWND window = parent->Handle();
    SendMessageW(window, WM_ERASEBKGND, WPARAM(dc), 0);
    SendMessageW(window, WM_PAINT, WPARAM(dc), 0);
    SendMessageW(window, WM_NCPAINT, WPARAM(dc), 0);
  }
  // A parent that paints itself on its canvas already repaints what lies under its children.
  if (invalidateParent && !dynamic_cast<TCustomControl*>(parent)) parent->Invalidate();
}

namespace {

// The picture as it was made, at its own size.
std::unique_ptr<TPngImage> LoadMadePng(const std::wstring& name) {
  try {
    const std::vector<uint8_t> data = ReadResourceBytes(name, L"KY_IMAGES");
    if (data.empty()) return nullptr;
    auto image = std::make_unique<TPngImage>();
    image->LoadFromBytes(data);
    return image;
  } catch (...) {
    // Missing or broken pictures are drawn as nothing; a paint must not fail over them.
    return nullptr;
  }
}

std::wstring MadeScaleName(const std::wstring& name, int percent) {
  return percent == 100 ? name : name + L"_" + std::to_wstring(percent);
}

// The picture's pixels resampled to width x height.
void ResamplePng(TPngImage& image, int width, int height) {
  const TBitmap& pixels = image.Pixels();
  const int w = pixels.Width(), h = pixels.Height();
  std::vector<uint32_t> source(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels.ScanLine(y));
    std::copy(row, row + w, source.begin() + ptrdiff_t(y) * w);
  }
  const std::vector<uint32_t> target = kit::ResamplePixels(source, w, h, width, height);
  TBitmap resampled(width, height, pf32bit);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(resampled.ScanLine(y));
    std::copy(target.begin() + ptrdiff_t(y) * width, target.begin() + ptrdiff_t(y + 1) * width,
              row);
  }
  image.Pixels() = resampled;
}

}  // namespace

std::unique_ptr<TPngImage> LoadResourcePng(const std::wstring& name) {
  const TDpiScale scale = ProgramScale();
  for (const int percent : kit::PictureScalesToTry(scale.Dpi())) {
    std::unique_ptr<TPngImage> image = LoadMadePng(MadeScaleName(name, percent));
    if (!image) continue;
    if (image->Empty()) return image;
    // Drawn at the device size the picture's 96-dpi size has at this scale.
    const int width = scale.Scale(kit::PictureDesignSize(image->Width(), percent));
    const int height = scale.Scale(kit::PictureDesignSize(image->Height(), percent));
    if (width != image->Width() || height != image->Height()) ResamplePng(*image, width, height);
    return image;
  }
  return nullptr;
}

bool LoadResourcePngBitmap(const std::wstring& name, std::unique_ptr<TBitmap>& bitmap) {
  bitmap = std::make_unique<TBitmap>();
  InitBitmap32(bitmap.get(), 0, 0);
  const std::unique_ptr<TPngImage> png = LoadMadePng(name);
  if (!png || png->Empty()) return false;
  *bitmap = png->Pixels().Premultiplied();
  return true;
}

void DrawBitmap32(TCanvas& canvas, const TBitmap& buffer, int x, int y, uint8_t opacity) {
  if (buffer.Empty() || !canvas.Handle()) return;
  buffer.DrawTo(canvas.Handle(), TRect::Bounds(x, y, buffer.Width(), buffer.Height()), opacity);
}

TBitmap GraphicToBitmap32(const TGraphic& graphic) {
  if (const auto* png = dynamic_cast<const TPngImage*>(&graphic)) {
    return png->Pixels().Premultiplied();
  }
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) {
    if (bitmap->PixelFormat() == pf32bit && bitmap->AlphaFormat() == afPremultiplied) {
      return *bitmap;
    }
  }
  TBitmap buffer;
  InitBitmap32(&buffer, graphic.Width(), graphic.Height());
  if (buffer.Empty()) return buffer;
  // Opaque graphics (JPEG, 24-bit) land opaque: fill alpha after drawing.
  graphic.Draw(buffer.Canvas(), TRect::Bounds(0, 0, graphic.Width(), graphic.Height()));
  for (uint32_t& p : Pixels(buffer)) p |= 0xFF000000;
  return buffer;
}
