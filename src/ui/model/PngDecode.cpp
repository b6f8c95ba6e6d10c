#include "ui/model/PngDecode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "ui/model/Inflate.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Larger than any picture the program draws; it keeps a damaged header from asking for gigabytes.
constexpr uint32_t kMaxSide = 16384;

constexpr std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint32_t, 256> table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t byte : bytes) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
            toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return uint8_t(left);
  return uint8_t(toUp <= toUpLeft ? up : upLeft);
}

// Undoes each row's filter in place; rows are the filter byte then the row's bytes.
bool Unfilter(std::vector<uint8_t>& rows, size_t rowBytes, int height) {
  constexpr size_t kPixel = 4;
  const std::vector<uint8_t> zeros(rowBytes, 0);
  const uint8_t* up = zeros.data();  // the row above, unfiltered
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + size_t(y) * (rowBytes + 1);
    uint8_t* line = row + 1;
    const size_t first = std::min(kPixel, rowBytes);  // bytes with no pixel to their left
    switch (row[0]) {
      case 0:
        break;
      case 1:
        for (size_t i = kPixel; i < rowBytes; ++i) line[i] = uint8_t(line[i] + line[i - kPixel]);
        break;
      case 2:
        for (size_t i = 0; i < rowBytes; ++i) line[i] = uint8_t(line[i] + up[i]);
        break;
      case 3:
        for (size_t i = 0; i < first; ++i) line[i] = uint8_t(line[i] + up[i] / 2);
        for (size_t i = kPixel; i < rowBytes; ++i)
          line[i] = uint8_t(line[i] + (line[i - kPixel] + up[i]) / 2);
        break;
      case 4:
        for (size_t i = 0; i < first; ++i) line[i] = uint8_t(line[i] + Paeth(0, up[i], 0));
        for (size_t i = kPixel; i < rowBytes; ++i)
          line[i] = uint8_t(line[i] + Paeth(line[i - kPixel], up[i], up[i - kPixel]));
        break;
      default:
        return false;
    }
    up = line;
  }
  return true;
}

}  // namespace

bool DecodeRgbaPng(std::span<const uint8_t> data, TRgbaPicture& picture) {
  picture = {};
  if (data.size() < sizeof(kSignature) ||
      std::memcmp(data.data(), kSignature, sizeof(kSignature)) != 0) {
    return false;
  }
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> compressed;
  bool header = false, ended = false;
  for (size_t at = sizeof(kSignature); !ended;) {
    if (data.size() - at < 12) return false;
    const uint32_t length = BigEndian(&data[at]);
    if (length > data.size() - at - 12) return false;
    const std::span<const uint8_t> typed = data.subspan(at + 4, size_t(length) + 4);
    if (Crc32(typed) != BigEndian(&data[at + 8 + length])) return false;
    const std::span<const uint8_t> body = typed.subspan(4);
    const char* type = reinterpret_cast<const char*>(typed.data());
    if (!header) {
      // The header comes first; only the one kind of picture is decoded here.
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      width = BigEndian(&body[0]);
      height = BigEndian(&body[4]);
      const bool rgba8 = body[8] == 8 && body[9] == 6;
      const bool plain = body[10] == 0 && body[11] == 0 && body[12] == 0;
      if (!rgba8 || !plain || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return false;
      }
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), body.begin(), body.end());
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    at += size_t(length) + 12;
  }
  const size_t rowBytes = size_t(width) * 4;
  const size_t expected = (rowBytes + 1) * height;
  std::vector<uint8_t> rows;
  rows.reserve(expected);
  if (!InflateZlib(compressed, rows, expected) || rows.size() != expected ||
      !Unfilter(rows, rowBytes, int(height))) {
    return false;
  }
  picture.Width = int(width);
  picture.Height = int(height);
  picture.Pixels.resize(size_t(width) * height);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* line = rows.data() + y * (rowBytes + 1) + 1;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* p = line + x * 4;
      picture.Pixels[y * width + x] =
          uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
  return true;
}
