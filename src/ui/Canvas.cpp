#include "ui/Canvas.h"

#include <algorithm>

#include "ui/Graphic.h"
#include "ui/model/DpiScale.h"

COLORREF ColorToRGB(TColor color) {
  if (color == clNone) return 0;
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0xFFFFFF;
}

void TCanvas::SetHandle(HDC dc) { FDc = dc; }

namespace {

HGDIOBJ MakeBrush(const TBrush& brush, TBrushHandle& owner) {
  if (brush.Style == bsClear) return GetStockObject(NULL_BRUSH);
  owner.Reset(CreateSolidBrush(ColorToRGB(brush.Color)));
  return owner.Get();
}

HGDIOBJ MakePen(const TPen& pen, TPenHandle& owner) {
  if (pen.Style == psClear) return GetStockObject(NULL_PEN);
  static constexpr int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL};
  owner.Reset(CreatePen(styles[pen.Style], pen.Width, ColorToRGB(pen.Color)));
  return owner.Get();
}

}  // namespace

TSelectObject TCanvas::UseFont() {
  SetTextColor(FDc, ColorToRGB(Font.Color()));
  SetBkMode(FDc, Brush.Style == bsClear ? TRANSPARENT : OPAQUE);
  SetBkColor(FDc, ColorToRGB(Brush.Color));
  return TSelectObject(FDc, Font.Handle());
}

void TCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == bsClear) return;
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  TBrushHandle brush(CreateSolidBrush(ColorToRGB(Brush.Color)));
  ::FillRect(FDc, &r, brush.Get());
}

void TCanvas::FrameRect(const TRect& rect) {
  // One pixel at 96 dpi, as thick as the program's scale makes it; a frame narrower than two
  // sides is filled whole, as the system's frame is.
  const int w =
      std::min({ProgramScale().Scale(1), (rect.Width() + 1) / 2, (rect.Height() + 1) / 2});
  if (w <= 0) return;
  TBrushHandle brush(CreateSolidBrush(ColorToRGB(Brush.Color)));
  const RECT sides[] = {{rect.Left, rect.Top, rect.Right, rect.Top + w},
                        {rect.Left, rect.Bottom - w, rect.Right, rect.Bottom},
                        {rect.Left, rect.Top + w, rect.Left + w, rect.Bottom - w},
                        {rect.Right - w, rect.Top + w, rect.Right, rect.Bottom - w}};
  for (const RECT& side : sides) ::FillRect(FDc, &side, brush.Get());
}

void TCanvas::Rectangle(const TRect& rect) {
  TBrushHandle brush;
  TPenHandle pen;
  TSelectObject useBrush(FDc, MakeBrush(Brush, brush));
  TSelectObject usePen(FDc, MakePen(Pen, pen));
  ::Rectangle(FDc, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(FDc, x, y, nullptr); }

void TCanvas::LineTo(int x, int y) {
  TPenHandle pen;
  TSelectObject usePen(FDc, MakePen(Pen, pen));
  ::LineTo(FDc, x, y);
}

void TCanvas::SetPixel(int x, int y, TColor color) { ::SetPixel(FDc, x, y, ColorToRGB(color)); }

TColor TCanvas::Pixel(int x, int y) const { return GetPixel(FDc, x, y); }

void TCanvas::TextOut(int x, int y, const std::wstring& text) {
  auto font = UseFont();
  ::TextOutW(FDc, x, y, text.c_str(), static_cast<int>(text.size()));
}

int TCanvas::TextWidth(const std::wstring& text) {
  auto font = UseFont();
  SIZE size{};
  GetTextExtentPoint32W(FDc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int TCanvas::TextHeight(const std::wstring& text) {
  auto font = UseFont();
  SIZE size{};
  GetTextExtentPoint32W(FDc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cy;
}

int TCanvas::DrawText(const std::wstring& text, TRect& rect, UINT flags) {
  auto font = UseFont();
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  const int height = ::DrawTextW(FDc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  if (flags & DT_CALCRECT) rect = {r.left, r.top, r.right, r.bottom};
  return height;
}

std::vector<int> TCanvas::CharacterExtents(const std::wstring& text) {
  auto font = UseFont();
  std::vector<int> extents(text.size());
  if (text.empty()) return extents;
  SIZE size{};
  int fit = 0;
  GetTextExtentExPointW(FDc, text.c_str(), static_cast<int>(text.size()), 0, &fit, extents.data(),
                        &size);
  return extents;
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  graphic.Draw(*this, TRect::Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) { graphic.Draw(*this, rect); }
