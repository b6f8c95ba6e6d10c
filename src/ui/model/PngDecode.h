// The program's own pictures decoded without the system's imaging component, whose start costs
// every start of the program: PNG of 8-bit RGBA, not interlaced, as all of them are made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct TRgbaPicture {
  int Width = 0;
  int Height = 0;
  // Top row first, each pixel 0xAARRGGBB with straight (not premultiplied) alpha.
  std::vector<uint32_t> Pixels;
};

// False for PNG of any other kind (the caller decodes those otherwise) and for damaged data: a
// chunk whose check fails, pixel data that does not inflate to the rows, an unknown row filter.
bool DecodeRgbaPng(std::span<const uint8_t> data, TRgbaPicture& picture);
