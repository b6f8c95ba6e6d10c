// Decoding of PNG, JPEG, GIF and BMP data through the Windows Imaging Component (8-bit RGBA
// PNG, what the program's own pictures are, without it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Bitmap.h"

enum TImageFormat { ifUnknown, ifPng, ifJpeg, ifGif, ifBmp };

// The format by the data's signature.
TImageFormat DetectImageFormat(const uint8_t* data, size_t size);

enum TDecodeTarget {
  dtBgra,  // 32-bit, straight (not premultiplied) alpha
  dtBgr,   // 24-bit
  dtGray,  // 24-bit with equal samples, from the decoder's grey output
};

struct TDecodedFrame {
  std::unique_ptr<TBitmap> Pixels;
  int Left = 0;  // position in the animation's logical screen (GIF)
  int Top = 0;
  int DelayMs = 0;
  int Disposal = 0;  // GIF disposal method
  bool SourceHasAlpha = false;
};

struct TDecodedImage {
  std::vector<TDecodedFrame> Frames;
  int ScreenWidth = 0;  // GIF logical screen; else the first frame's size
  int ScreenHeight = 0;
};

// False when the data does not decode.
bool DecodeImage(const uint8_t* data, size_t size, TDecodeTarget target, TDecodedImage& image);
// The same through the imaging component alone, whatever the data (DecodeImage decodes 8-bit
// RGBA PNG itself).
bool DecodeImageWithWic(const uint8_t* data, size_t size, TDecodeTarget target,
                        TDecodedImage& image);
