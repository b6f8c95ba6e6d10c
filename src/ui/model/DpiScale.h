// Device pixels from the sizes the designs give at 96 dpi. Every size, position, font height and
// margin is designed at 96 dpi and turned into device pixels here, for the DPI of the monitor its
// window is on.
//
// Edges are scaled, never widths: a box at (left, width) spans Scale(left) to
// Scale(left + width), so two boxes that touch at 96 dpi touch at every DPI, with no gap and no
// overlap, and boxes that fill a span fill its scaled span.
#pragma once

#include <cstdint>

#include "ui/model/UiTypes.h"

class TDpiScale {
 public:
  static constexpr int DesignDpi = 96;

  constexpr TDpiScale() = default;
  // A DPI of 0 or less (a failed query) counts as the designed 96.
  explicit constexpr TDpiScale(int dpi) : FDpi(dpi > 0 ? dpi : DesignDpi) {}

  constexpr int Dpi() const { return FDpi; }
  constexpr bool IsIdentity() const { return FDpi == DesignDpi; }
  // A position at 96 dpi in device pixels, rounded to the nearest (halves up).
  constexpr int Scale(int at96) const {
    return int(FloorDiv(int64_t(at96) * FDpi + DesignDpi / 2, DesignDpi));
  }
  // The device size of the box that starts at left and is width long, both at 96 dpi.
  constexpr int Size(int left, int width) const { return Scale(left + width) - Scale(left); }
  constexpr TRect Rect(const TRect& at96) const {
    return {Scale(at96.Left), Scale(at96.Top), Scale(at96.Right), Scale(at96.Bottom)};
  }
  constexpr TPoint Point(TPoint at96) const { return {Scale(at96.X), Scale(at96.Y)}; }
  // The 96-dpi position whose device pixels hold this device position: the largest p with
  // Scale(p) <= device, so a point hits exactly what was painted under it.
  constexpr int Unscale(int device) const {
    return int(FloorDiv(int64_t(device) * DesignDpi + DesignDpi / 2 - 1, FDpi));
  }
  constexpr TPoint UnscalePoint(TPoint device) const {
    return {Unscale(device.X), Unscale(device.Y)};
  }
  // A font height in the LOGFONT sense (negative: the character height, positive: the cell
  // height, 0: the default), scaled with its sign so that -13 and 13 grow alike.
  constexpr int FontHeight(int at96) const { return at96 < 0 ? -Scale(-at96) : Scale(at96); }

  friend constexpr bool operator==(const TDpiScale&, const TDpiScale&) = default;

 private:
  static constexpr int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
  }

  int FDpi = DesignDpi;
};

// A rectangle laid out in device pixels at one DPI, laid out again at another: its edges go back
// to 96 dpi and forward to the new DPI, so going there and back gives the rectangle again.
constexpr TRect RescaleRect(const TRect& device, TDpiScale from, TDpiScale to) {
  return to.Rect({from.Unscale(device.Left), from.Unscale(device.Top), from.Unscale(device.Right),
                  from.Unscale(device.Bottom)});
}

// The pictures are made at these scales (percent of their 96-dpi size).
inline constexpr int kPictureScales[] = {100, 150, 200};

// The picture scale to draw at a DPI: the smallest one at least as large as the DPI needs, so a
// picture is only ever scaled down; above the largest, the largest.
constexpr int PictureScaleFor(int dpi) {
  for (const int percent : kPictureScales) {
    if (int64_t(percent) * TDpiScale::DesignDpi >= int64_t(dpi) * 100) return percent;
  }
  return kPictureScales[sizeof(kPictureScales) / sizeof(kPictureScales[0]) - 1];
}

// The scale of the program's windows: the DPI of the monitor the main window is on. The main
// window sets it when it is made and when it moves to a monitor of another DPI; the windows it
// owns (shadows, menus, dialogs, message boxes) follow it. 96 dpi until set.
TDpiScale ProgramScale();
void SetProgramScale(TDpiScale scale);
