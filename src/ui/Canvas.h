// Drawing on a device context that someone else owns: a window's paint DC, a memory bitmap's DC
// or a DC handed in with WM_PRINTCLIENT. Brush, pen and font are selected as they are used.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "ui/Font.h"
#include "ui/GdiHandles.h"
#include "ui/model/UiTypes.h"

class TGraphic;

// The colour as RGB: system colours looked up, clNone taken as black.
COLORREF ColorToRGB(TColor color);

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas() { SetHandle(nullptr); }

  HDC Handle() const { return FDc; }
  void SetHandle(HDC dc);

  TBrush Brush;
  TPen Pen;
  TFont Font;

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void Rectangle(const TRect& rect);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void SetPixel(int x, int y, TColor color);
  TColor Pixel(int x, int y) const;

  void TextOut(int x, int y, const std::wstring& text);
  int TextWidth(const std::wstring& text);
  int TextHeight(const std::wstring& text);
  // DrawTextW with the DT_* flags; the rectangle is updated when DT_CALCRECT is given.
  int DrawText(const std::wstring& text, TRect& rect, UINT flags);
  // The right edge of each character of the text when drawn from 0 (GetTextExtentExPoint).
  std::vector<int> CharacterExtents(const std::wstring& text);

  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& rect, const TGraphic& graphic);

  // Painting and capture of the same canvas from different places take turns.
  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }

 private:
  // Each drawing call selects what it needs and puts the DC's own objects back, so a font or
  // brush that changes later is never still selected when it is deleted.
  struct TSelection {
    TBrushHandle Brush;
    TPenHandle Pen;
  };
  [[nodiscard]] TSelectObject UseFont();

  HDC FDc = nullptr;
  std::recursive_mutex FLock;
};
