#include "ui/model/Inflate.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Reads bits least significant first, as deflate packs them.
class TBitReader {
 public:
  explicit TBitReader(std::span<const uint8_t> data) : FData(data) {}

  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      if (FByte >= FData.size()) {
        FEnded = true;
        return 0;
      }
      value |= uint32_t((FData[FByte] >> FBit) & 1) << i;
      if (++FBit == 8) {
        FBit = 0;
        ++FByte;
      }
    }
    return value;
  }
  void SkipToByte() {
    if (FBit != 0) {
      FBit = 0;
      ++FByte;
    }
  }
  // The next count whole bytes (after SkipToByte), or an empty span past the end.
  std::span<const uint8_t> Bytes(size_t count) {
    if (FByte > FData.size() || FData.size() - FByte < count) {
      FEnded = true;
      return {};
    }
    const std::span<const uint8_t> bytes = FData.subspan(FByte, count);
    FByte += count;
    return bytes;
  }
  bool Ended() const { return FEnded; }

 private:
  std::span<const uint8_t> FData;
  size_t FByte = 0;
  int FBit = 0;
  bool FEnded = false;
};

constexpr int kMaxBits = 15;

// A canonical Huffman code: how many codes each length has, and the symbols in code order.
struct THuffman {
  std::array<uint16_t, kMaxBits + 1> Count{};
  std::vector<uint16_t> Symbols;
};

// False when the lengths ask for more codes than exist; an incomplete code is allowed (a
// stream with one distance code has one).
bool BuildHuffman(std::span<const uint8_t> lengths, THuffman& code) {
  code.Count.fill(0);
  for (const uint8_t length : lengths) ++code.Count[length];
  code.Count[0] = 0;
  int left = 1;
  for (int length = 1; length <= kMaxBits; ++length) {
    left = left * 2 - code.Count[length];
    if (left < 0) return false;
  }
  std::array<uint16_t, kMaxBits + 2> first{};
  for (int length = 1; length <= kMaxBits; ++length) {
    first[length + 1] = uint16_t(first[length] + code.Count[length]);
  }
  code.Symbols.assign(lengths.size(), 0);
  for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    if (lengths[symbol] != 0) code.Symbols[first[lengths[symbol]]++] = uint16_t(symbol);
  }
  return true;
}

// The next symbol, or -1 for a code the table does not have or data that ended.
int DecodeSymbol(TBitReader& in, const THuffman& code) {
  int value = 0;  // the bits read so far, first bit most significant
  int first = 0;  // the first code of the current length
  int index = 0;  // where the current length's symbols start
  for (int length = 1; length <= kMaxBits; ++length) {
    value |= int(in.Bits(1));
    if (in.Ended()) return -1;
    const int count = code.Count[length];
    if (value - first < count) return code.Symbols[size_t(index + value - first)];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  return -1;
}

constexpr std::array<uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                 4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool InflateBlock(TBitReader& in, const THuffman& literals, const THuffman& distances,
                  std::vector<uint8_t>& out, size_t limit) {
  for (;;) {
    const int symbol = DecodeSymbol(in, literals);
    if (symbol < 0) return false;
    if (symbol < 256) {
      if (out.size() >= limit) return false;
      out.push_back(uint8_t(symbol));
      continue;
    }
    if (symbol == 256) return true;
    const size_t lengthCode = size_t(symbol - 257);
    if (lengthCode >= kLengthBase.size()) return false;
    const size_t length = kLengthBase[lengthCode] + in.Bits(kLengthExtra[lengthCode]);
    const int distanceCode = DecodeSymbol(in, distances);
    if (distanceCode < 0 || size_t(distanceCode) >= kDistanceBase.size()) return false;
    const size_t distance =
        kDistanceBase[size_t(distanceCode)] + in.Bits(kDistanceExtra[size_t(distanceCode)]);
    if (in.Ended() || distance > out.size() || length > limit - out.size()) return false;
    // The copy may overlap what it writes: byte by byte, forwards.
    const size_t at = out.size();
    out.resize(at + length);
    uint8_t* bytes = out.data();
    for (size_t i = at; i < at + length; ++i) bytes[i] = bytes[i - distance];
  }
}

bool FixedCodes(THuffman& literals, THuffman& distances) {
  std::array<uint8_t, 288> literalLengths{};
  for (size_t i = 0; i < literalLengths.size(); ++i) {
    literalLengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  }
  std::array<uint8_t, 30> distanceLengths{};
  distanceLengths.fill(5);
  return BuildHuffman(literalLengths, literals) && BuildHuffman(distanceLengths, distances);
}

bool DynamicCodes(TBitReader& in, THuffman& literals, THuffman& distances) {
  const size_t literalCount = in.Bits(5) + 257;
  const size_t distanceCount = in.Bits(5) + 1;
  const size_t lengthCodeCount = in.Bits(4) + 4;
  if (in.Ended() || literalCount > 286 || distanceCount > 30) return false;
  static constexpr std::array<uint8_t, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::array<uint8_t, 19> lengthLengths{};
  for (size_t i = 0; i < lengthCodeCount; ++i) lengthLengths[kOrder[i]] = uint8_t(in.Bits(3));
  THuffman lengthCode;
  if (in.Ended() || !BuildHuffman(lengthLengths, lengthCode)) return false;
  std::vector<uint8_t> lengths;
  lengths.reserve(literalCount + distanceCount);
  while (lengths.size() < literalCount + distanceCount) {
    const int symbol = DecodeSymbol(in, lengthCode);
    if (symbol < 0) return false;
    if (symbol < 16) {
      lengths.push_back(uint8_t(symbol));
      continue;
    }
    uint8_t repeated = 0;
    size_t times = 0;
    if (symbol == 16) {
      if (lengths.empty()) return false;
      repeated = lengths.back();
      times = 3 + in.Bits(2);
    } else if (symbol == 17) {
      times = 3 + in.Bits(3);
    } else {
      times = 11 + in.Bits(7);
    }
    if (in.Ended() || lengths.size() + times > literalCount + distanceCount) return false;
    lengths.insert(lengths.end(), times, repeated);
  }
  // A stream without an end-of-block code could never end.
  if (lengths[256] == 0) return false;
  return BuildHuffman(std::span(lengths).first(literalCount), literals) &&
         BuildHuffman(std::span(lengths).subspan(literalCount), distances);
}

uint32_t Adler32(std::span<const uint8_t> bytes) {
  constexpr uint32_t kModulus = 65521;
  // The largest run of bytes after which b still fits 32 bits before it is reduced.
  constexpr size_t kRun = 5552;
  uint32_t a = 1, b = 0;
  while (!bytes.empty()) {
    const size_t run = std::min(bytes.size(), kRun);
    for (const uint8_t byte : bytes.first(run)) {
      a += byte;
      b += a;
    }
    a %= kModulus;
    b %= kModulus;
    bytes = bytes.subspan(run);
  }
  return (b << 16) | a;
}

}  // namespace

bool InflateZlib(std::span<const uint8_t> data, std::vector<uint8_t>& out, size_t limit) {
  if (data.size() < 6) return false;
  const unsigned method = data[0] & 0x0F, window = data[0] >> 4;
  const bool presetDictionary = (data[1] & 0x20) != 0;
  if (method != 8 || window > 7 || presetDictionary || (data[0] * 256u + data[1]) % 31 != 0) {
    return false;
  }
  const size_t start = out.size();
  limit = limit > SIZE_MAX - start ? SIZE_MAX : limit + start;
  TBitReader in(data.subspan(2));
  for (bool last = false; !last;) {
    last = in.Bits(1) != 0;
    const uint32_t type = in.Bits(2);
    if (in.Ended()) return false;
    if (type == 0) {
      in.SkipToByte();
      const std::span<const uint8_t> header = in.Bytes(4);
      if (header.empty()) return false;
      const size_t length = header[0] | header[1] << 8;
      if (size_t(header[2] | header[3] << 8) != (~length & 0xFFFF)) return false;
      const std::span<const uint8_t> stored = in.Bytes(length);
      if (in.Ended() || length > limit - out.size()) return false;
      out.insert(out.end(), stored.begin(), stored.end());
      continue;
    }
    THuffman literals, distances;
    const bool codes = type == 1   ? FixedCodes(literals, distances)
                       : type == 2 ? DynamicCodes(in, literals, distances)
                                   : false;
    if (!codes || !InflateBlock(in, literals, distances, out, limit)) return false;
  }
  in.SkipToByte();
  const std::span<const uint8_t> check = in.Bytes(4);
  if (check.empty()) return false;
  const uint32_t expected =
      uint32_t(check[0]) << 24 | uint32_t(check[1]) << 16 | uint32_t(check[2]) << 8 | check[3];
  return Adler32(std::span(out).subspan(start)) == expected;
}
