#include "kit/model/KyShadowGeometry.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
constexpr int kHtLeft = 10, kHtRight = 11, kHtTop = 12, kHtTopLeft = 13, kHtTopRight = 14,
              kHtBottom = 15, kHtBottomLeft = 16, kHtBottomRight = 17, kHtNowhere = 0;
}

TRect ShadowBoundsAround(const TRect& form, int s, int bw) {
  const int grow = s + std::max(bw, 0);
  return {form.Left - grow, form.Top - grow, form.Right + grow, form.Bottom + grow};
}

TRect FormBoundsInside(const TRect& shadow, int s, int bw) {
  const int shrink = s + std::max(bw, 0);
  return {shadow.Left + shrink, shadow.Top + shrink, shadow.Right - shrink, shadow.Bottom - shrink};
}

TRect ShadowHole(int w, int h, int s, int bw) {
  const int inset = s + std::max(bw, 0);
  return {inset, inset, w - inset, h - inset};
}

int ShadowMinimumSize(int formMinimum, int s, int bw) {
  const int size = formMinimum < 2 * s ? 2 * s : formMinimum + 2 * s;
  return bw > 0 ? size + 2 * bw : size;
}

int ShadowHitTest(TPoint p, const TRect& window, int grip) {
  const bool left = p.X - window.Left < grip;
  const bool right = window.Right - p.X < grip;
  const bool top = p.Y - window.Top < grip;
  const bool bottom = window.Bottom - p.Y < grip;
  if (top && left) return kHtTopLeft;
  if (top && right) return kHtTopRight;
  if (bottom && left) return kHtBottomLeft;
  if (bottom && right) return kHtBottomRight;
  if (top) return kHtTop;
  if (left) return kHtLeft;
  if (bottom) return kHtBottom;
  if (right) return kHtRight;
  return kHtNowhere;
}

std::vector<TSpritePlacement> SpritePlacements(const TSpriteSizes& z, int w, int h) {
  return {
      {0, TRect::Bounds(z.TL.X, 0, w - z.TL.X - z.TR.X, z.T.Y)},
      {1, TRect::Bounds(z.BL.X, h - z.B.Y, w - z.BL.X - z.BR.X, z.B.Y)},
      {2, TRect::Bounds(0, z.TL.Y, z.L.X, h - z.TL.Y - z.BL.Y)},
      {3, TRect::Bounds(w - z.R.X, z.TR.Y, z.R.X, h - z.TR.Y - z.BR.Y)},
      {4, TRect::Bounds(0, 0, z.TL.X, z.TL.Y)},
      {5, TRect::Bounds(w - z.TR.X, 0, z.TR.X, z.TR.Y)},
      {6, TRect::Bounds(0, h - z.BL.Y, z.BL.X, z.BL.Y)},
      {7, TRect::Bounds(w - z.BR.X, h - z.BR.Y, z.BR.X, z.BR.Y)},
  };
}

std::span<const uint8_t> EdgeRamp(TShadowMode mode) {
  if (mode == smSlim) return kSlimEdgeRamp;
  return kThickEdgeRamp;
}

int CornerSize(TShadowMode mode) { return mode == smSlim ? 15 : 25; }

uint8_t TopLeftCornerAlpha(TShadowMode mode, int x, int y) {
  const std::span<const uint8_t> ramp = EdgeRamp(mode);
  const int s = int(ramp.size());
  if (x >= s && y >= s) return 0;  // over the form
  // Distance outwards from the innermost row and column of the shadow.
  const double dx = std::max(0, s - 1 - x);
  const double dy = std::max(0, s - 1 - y);
  const double t = double(s - 1) - std::sqrt(dx * dx + dy * dy);  // position on the ramp
  if (t <= -1.0) return 0;
  if (t < 0.0) return uint8_t(std::lround(ramp[0] * (1.0 + t)));
  const int i = int(t);
  if (i >= s - 1) return ramp[size_t(s - 1)];
  const double f = t - i;
  return uint8_t(std::lround(ramp[size_t(i)] * (1.0 - f) + ramp[size_t(i + 1)] * f));
}

}  // namespace kit
