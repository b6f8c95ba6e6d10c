#include "TextConvert.h"

namespace {

// Appends one code point as UTF-16 units.
void PutUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Walks the code points of a wide string, whatever the width of wchar_t.
template <typename F>
void ForEachCodePoint(std::wstring_view text, F&& f) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
        char32_t low = static_cast<char32_t>(text[i + 1]);
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    f(c);
  }
}

void PutWide(std::wstring& out, char32_t cp) {
  if constexpr (sizeof(wchar_t) == 2) {
    std::u16string units;
    PutUtf16(units, cp);
    for (char16_t u : units) out.push_back(static_cast<wchar_t>(u));
  } else {
    out.push_back(static_cast<wchar_t>(cp));
  }
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  });
  return out;
}

std::wstring FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    if (extra < 0 || i + extra >= text.size()) {
      PutWide(out, 0xFFFD);  // a stray or truncated byte
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (!ok) {
      PutWide(out, 0xFFFD);
      ++i;
      continue;
    }
    PutWide(out, cp);
    i += extra + 1;
  }
  return out;
}

std::wstring UpperAscii(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return out;
}

bool SameTextAscii(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

std::vector<uint8_t> EncodeRegString(std::wstring_view text) {
  std::u16string units;
  ForEachCodePoint(text, [&](char32_t c) { PutUtf16(units, c); });
  units.push_back(u'\0');
  std::vector<uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  return bytes;
}

std::wstring DecodeRegString(const std::vector<uint8_t>& data) {
  std::wstring units;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto u = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (u == 0) break;
    units.push_back(u);
  }
  if constexpr (sizeof(wchar_t) == 2) {
    return units;
  } else {
    // Join surrogate pairs into single code points.
    std::wstring out;
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t c = static_cast<char32_t>(units[i]);
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
        const auto low = static_cast<char32_t>(units[i + 1]);
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
      out.push_back(static_cast<wchar_t>(c));
    }
    return out;
  }
}

std::vector<uint8_t> EncodeRegDword(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

bool DecodeRegDword(const std::vector<uint8_t>& data, uint32_t& value) {
  if (data.size() != 4) return false;
  value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
  return true;
}
