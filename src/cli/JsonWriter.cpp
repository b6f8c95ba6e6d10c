#include "JsonWriter.h"

#include "platform/TextConvert.h"

namespace {

void AppendEscape(std::string& out, uint32_t unit) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

}  // namespace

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

TJsonWriter& TJsonWriter::Document(std::string_view json) {
  while (!json.empty() && (json.back() == '\n' || json.back() == ' ')) json.remove_suffix(1);
  BeforeValue();
  FText += json;
  return *this;
}

void TJsonWriter::WriteCodePoints(std::u32string_view codePoints) {
  FText += '"';
  for (const char32_t c : codePoints) {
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
        } else {
          for (const char16_t unit : Utf16Of(std::u32string_view(&c, 1))) AppendEscape(FText, unit);
        }
    }
  }
  FText += '"';
}
