#include "ui/model/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Compressed(const std::vector<uint8_t>& data, int level, int strategy) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
  std::vector<uint8_t> out(deflateBound(&stream, uLong(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = uInt(data.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Pixel-like rows (runs, gradients, noise) and the edge sizes of deflate's blocks.
std::vector<std::vector<uint8_t>> Samples() {
  std::mt19937 random(7);
  std::vector<uint8_t> noise(70000), rows(40000), runs(300000, 0x5A);
  for (uint8_t& b : noise) b = uint8_t(random());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i % 97 < 50 ? i / 97 : random() % 4);
  return {{},
          {0x42},
          noise,
          rows,
          runs,
          std::vector<uint8_t>(65535, 1),
          std::vector<uint8_t>(65536, 2)};
}

TEST(Inflate, GivesBackWhatZlibCompressedAtEveryLevelAndStrategy) {
  struct Mode {
    int Level, Strategy;
  };
  const Mode modes[] = {{0, Z_DEFAULT_STRATEGY} /* stored blocks */,
                        {1, Z_DEFAULT_STRATEGY},
                        {6, Z_DEFAULT_STRATEGY},
                        {9, Z_DEFAULT_STRATEGY},
                        {9, Z_FIXED} /* fixed codes */,
                        {9, Z_HUFFMAN_ONLY},
                        {9, Z_RLE}};
  for (const std::vector<uint8_t>& sample : Samples()) {
    for (const Mode& mode : modes) {
      SCOPED_TRACE(testing::Message() << sample.size() << " bytes, level " << mode.Level
                                      << " strategy " << mode.Strategy);
      std::vector<uint8_t> out{0xEE};
      ASSERT_TRUE(InflateZlib(Compressed(sample, mode.Level, mode.Strategy), out, sample.size()));
      ASSERT_EQ(out.size(), sample.size() + 1) << "appended after what out held";
      EXPECT_EQ(out[0], 0xEE);
      EXPECT_TRUE(std::equal(sample.begin(), sample.end(), out.begin() + 1));
    }
  }
}

TEST(Inflate, RefusesDamagedDataAndResultsPastTheLimit) {
  std::vector<uint8_t> sample(5000);
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = uint8_t(i * 7 % 251);
  const std::vector<uint8_t> good = Compressed(sample, 9, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out;
  ASSERT_TRUE(InflateZlib(good, out, sample.size()));

  auto damaged = [&](size_t at, uint8_t mask) {
    std::vector<uint8_t> copy = good;
    copy[at] ^= mask;
    return copy;
  };
  struct Case {
    const char* What;
    std::vector<uint8_t> Data;
    size_t Limit;
  };
  const Case cases[] = {
      {"one byte short of the limit", good, sample.size() - 1},
      {"header check", damaged(1, 0x01), sample.size()},
      {"not deflate", damaged(0, 0x0F), sample.size()},
      {"Adler-32 check", damaged(good.size() - 1, 0x01), sample.size()},
      {"a flipped bit in the codes", damaged(good.size() / 2, 0x10), sample.size()},
      {"ends early", {good.begin(), good.end() - 5}, sample.size()},
      {"block type 3", {0x78, 0x9C, 0x07, 0, 0, 0, 0, 0}, 100},
      {"stored length and its complement disagree",
       {0x78, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00},
       100},
      // A fixed-code match of distance 1 with nothing before it.
      {"distance before the start", {0x78, 0x9C, 0x03, 0x02, 0, 0, 0, 0, 0}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    out.clear();
    EXPECT_FALSE(InflateZlib(c.Data, out, c.Limit));
    EXPECT_LE(out.size(), c.Limit);
  }
}

}  // namespace
