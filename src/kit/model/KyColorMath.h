// Colour and pixel arithmetic of the kit's drawing routines, on plain values and pixel spans.
// Pixels are 32-bit 0xAARRGGBB words (blue, green, red, alpha bytes in memory), as the class
// library's 32-bit bitmaps hold them; colours are TColor 0x00BBGGRR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/model/UiTypes.h"

// The mix of a and b: alpha 0 gives a, 255 gives b; only the low byte of alpha counts; clNone
// when either colour is clNone. Channels are taken as plain bytes, system colours unresolved.
TColor BlendColors(TColor a, TColor b, int alpha);

namespace kit {

// Premultiplied buffers cannot carry pure black as a tint (it would read as "no colour" to
// code that tests the colour bytes), so black becomes #010101.
inline constexpr TColor NonZeroColor(TColor color) { return color == 0 ? 0x010101 : color; }

// Every pixel with alpha above 0 becomes the rgb colour scaled by its alpha (truncating); pixels
// with alpha 0 stay as they are. rgb is a resolved 0x00BBGGRR colour.
void TintPixels(std::span<uint32_t> pixels, TColor rgb);
// v = (r + g + b) div 3 in every channel; alpha kept.
void GrayscalePixels(std::span<uint32_t> pixels);
// Premultiplies straight-alpha pixels in place (colour x alpha div 255).
void PremultiplyPixels(std::span<uint32_t> pixels);
// The premultiplied pixel that shows rgb at opacity: alpha = opacity when any colour byte is
// non-zero, else 0.
uint32_t OpacityPixel(TColor rgb, uint8_t opacity);
// The premultiplied pixel of a resolved colour at an alpha.
uint32_t PremultipliedPixel(TColor rgb, uint8_t alpha);
// A premultiplied pixel over an opaque one: the opaque pixel that shows (rounded per channel).
uint32_t OverOpaque(uint32_t premultiplied, uint32_t opaque);
// 0xAARRGGBB from a resolved 0x00BBGGRR colour and an alpha.
inline constexpr uint32_t RgbToArgb(TColor rgb, uint8_t alpha = 255) {
  return (uint32_t(alpha) << 24) | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace kit
