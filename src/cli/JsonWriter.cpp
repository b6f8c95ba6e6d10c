#include "JsonWriter.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendEscape(std::string& out, uint32_t unit) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

}  // namespace

std::vector<uint32_t> CodePointsOf(std::wstring_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<uint32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
        const uint32_t low = static_cast<uint32_t>(text[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          out.push_back(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
          ++i;
          continue;
        }
      }
    }
    out.push_back(IsSurrogate(c) || c > 0x10FFFF ? kReplacement : c);
  }
  return out;
}

std::vector<uint32_t> CodePointsOfUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the last code point are not UTF-8.
    if (valid && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                  IsSurrogate(c))) {
      valid = false;
    }
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

void TJsonWriter::BeforeValue() {
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  if (!FHasElement.empty()) {
    if (FHasElement.back()) FText += ',';
    FHasElement.back() = true;
  }
}

TJsonWriter& TJsonWriter::BeginObject() {
  BeforeValue();
  FText += '{';
  FHasElement.push_back(false);
  return *this;
}

TJsonWriter& TJsonWriter::EndObject() {
  FText += '}';
  if (!FHasElement.empty()) FHasElement.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
  BeforeValue();
  FText += '[';
  FHasElement.push_back(false);
  return *this;
}

TJsonWriter& TJsonWriter::EndArray() {
  FText += ']';
  if (!FHasElement.empty()) FHasElement.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view utf8) {
  BeforeValue();
  WriteCodePoints(CodePointsOfUtf8(utf8));
  FText += ':';
  FAfterKey = true;
  return *this;
}

TJsonWriter& TJsonWriter::String(std::wstring_view text) {
  BeforeValue();
  WriteCodePoints(CodePointsOf(text));
  return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view utf8) {
  BeforeValue();
  WriteCodePoints(CodePointsOfUtf8(utf8));
  return *this;
}

TJsonWriter& TJsonWriter::Number(int64_t value) {
  BeforeValue();
  FText += std::to_string(value);
  return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value) {
  BeforeValue();
  FText += value ? "true" : "false";
  return *this;
}

TJsonWriter& TJsonWriter::Null() {
  BeforeValue();
  FText += "null";
  return *this;
}

void TJsonWriter::WriteCodePoints(const std::vector<uint32_t>& codePoints) {
  FText += '"';
  for (const uint32_t c : codePoints) {
    switch (c) {
      case '"':
        FText += "\\\"";
        break;
      case '\\':
        FText += "\\\\";
        break;
      case '\n':
        FText += "\\n";
        break;
      case '\r':
        FText += "\\r";
        break;
      case '\t':
        FText += "\\t";
        break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          FText += static_cast<char>(c);
        } else if (c < 0x10000) {
          AppendEscape(FText, c);
        } else {
          const uint32_t v = c - 0x10000;
          AppendEscape(FText, 0xD800 + (v >> 10));
          AppendEscape(FText, 0xDC00 + (v & 0x3FF));
        }
    }
  }
  FText += '"';
}
