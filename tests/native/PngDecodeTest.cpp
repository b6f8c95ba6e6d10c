#include "ui/model/PngDecode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
  PutBigEndian(png, uint32_t(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  png.insert(png.end(), typed.begin(), typed.end());
  PutBigEndian(png, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

struct TPngKind {
  uint8_t BitDepth = 8, ColourType = 6, Interlace = 0;
};

// A PNG of the pixels (0xAARRGGBB), row y filtered with filters[y % size], the pixel data split
// over two IDAT chunks.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels,
                               const std::vector<uint8_t>& filters, TPngKind kind = {}) {
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> raw, previous(rowBytes, 0);
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> line;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y * width + x)];
      line.insert(line.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
    const uint8_t filter = filters[size_t(y) % filters.size()];
    raw.push_back(filter);
    for (size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 4 ? line[i - 4] : 0, b = previous[i], c = i >= 4 ? previous[i - 4] : 0;
      const int predicted = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? Paeth(a, b, c)
                                          : 0;
      raw.push_back(uint8_t(line[i] - predicted));
    }
    previous = line;
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> compressed(size);
  EXPECT_EQ(compress2(compressed.data(), &size, raw.data(), uLong(raw.size()), 9), Z_OK);
  compressed.resize(size);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBigEndian(header, uint32_t(width));
  PutBigEndian(header, uint32_t(height));
  header.insert(header.end(), {kind.BitDepth, kind.ColourType, 0, 0, kind.Interlace});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "tEXt", {'a', 0, 'b'});
  const size_t half = compressed.size() / 2;
  PutChunk(png, "IDAT", {compressed.begin(), compressed.begin() + long(half)});
  PutChunk(png, "IDAT", {compressed.begin() + long(half), compressed.end()});
  PutChunk(png, "IEND", {});
  return png;
}

std::vector<uint32_t> SomePixels(int width, int height) {
  std::mt19937 random(11);
  std::vector<uint32_t> pixels(size_t(width * height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Smooth areas and edges with every alpha, as pictures have.
    pixels[i] = i % 5 == 0 ? uint32_t(random()) : uint32_t(i * 0x01030507u);
  }
  return pixels;
}

TEST(PngDecode, EveryRowFilterGivesBackThePixels) {
  const std::vector<std::vector<uint8_t>> filterOrders = {
      {0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}, {2, 4, 1, 3}};
  for (const auto& [width, height] : {std::pair{1, 1}, {3, 7}, {64, 64}, {97, 13}}) {
    const std::vector<uint32_t> pixels = SomePixels(width, height);
    for (const std::vector<uint8_t>& filters : filterOrders) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << " first filter "
                                      << int(filters[0]) << " of " << filters.size());
      TRgbaPicture picture;
      ASSERT_TRUE(DecodeRgbaPng(EncodePng(width, height, pixels, filters), picture));
      EXPECT_EQ(picture.Width, width);
      EXPECT_EQ(picture.Height, height);
      EXPECT_EQ(picture.Pixels, pixels);
    }
  }
}

TEST(PngDecode, OtherKindsAndDamagedDataAreLeftToTheCaller) {
  const std::vector<uint32_t> pixels = SomePixels(8, 8);
  const std::vector<uint8_t> good = EncodePng(8, 8, pixels, {4});
  auto flipped = [&](size_t at) {
    std::vector<uint8_t> copy = good;
    copy[at] ^= 0x01;
    return copy;
  };
  std::vector<uint8_t> badFilter = EncodePng(8, 8, pixels, {5});
  struct Case {
    const char* What;
    std::vector<uint8_t> Data;
  };
  const Case cases[] = {
      {"RGB", EncodePng(8, 8, pixels, {0}, {.ColourType = 2})},
      {"16-bit", EncodePng(8, 8, pixels, {0}, {.BitDepth = 16})},
      {"interlaced", EncodePng(8, 8, pixels, {0}, {.Interlace = 1})},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"the header's check", flipped(20)},
      {"pixel data changed", flipped(good.size() - 20)},
      {"ends early", {good.begin(), good.end() - 13}},
      {"an unknown row filter", badFilter},
      {"a zero width", EncodePng(0, 8, {}, {0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TRgbaPicture picture;
    EXPECT_FALSE(DecodeRgbaPng(c.Data, picture));
    EXPECT_TRUE(picture.Pixels.empty());
  }
}

TEST(PngDecode, EveryPictureTheProgramCarriesDecodes) {
  int decoded = 0;
  for (const char* folder : {STILLMARK_PICTURES_DIR, STILLMARK_KIT_IMAGES_DIR}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".png") continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream file(entry.path(), std::ios::binary);
      const std::vector<uint8_t> data{std::istreambuf_iterator<char>(file), {}};
      TRgbaPicture picture;
      ASSERT_TRUE(DecodeRgbaPng(data, picture));
      EXPECT_EQ(picture.Pixels.size(), size_t(picture.Width) * size_t(picture.Height));
      ++decoded;
    }
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
