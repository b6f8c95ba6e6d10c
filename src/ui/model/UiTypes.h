// Plain value types of the class library that need no Windows header: colours, rectangles,
// alignment, cursors, mouse buttons and form results.
#pragma once

#include <cstdint>

// 0x00BBGGRR, or a system colour (high byte 0xFF, low byte the system colour index).
using TColor = uint32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clBtnFace = clSystemColor | 15;  // COLOR_BTNFACE
inline constexpr TColor clWindow = clSystemColor | 5;    // COLOR_WINDOW
inline constexpr TColor clWindowText = clSystemColor | 8;

inline constexpr bool IsSystemColor(TColor color) { return (color & 0xFF000000) == clSystemColor; }
// #RRGGBB as written in designs, turned into 0x00BBGGRR.
inline constexpr TColor RgbHex(uint32_t rrggbb) {
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  static constexpr TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool Contains(TPoint p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TCursor { crDefault, crArrow, crHandPoint, crIBeam, crSizeAll, crSizeNS, crSizeWE };

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and buttons held during a mouse event.
enum TShift : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
};
using TShiftState = uint8_t;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
