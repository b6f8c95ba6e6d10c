#include "JsonReader.h"

#include <cstdlib>

namespace {

class TParser {
 public:
  explicit TParser(std::string_view text) : FText(text) {}

  std::optional<TJson> Document(std::string* error) {
    std::optional<TJson> value;
    SkipBlanks();
    value = Value();
    SkipBlanks();
    if (value && FPos != FText.size()) Fail("text after the document");
    if (!FError.empty()) {
      if (error) *error = FError + " at offset " + std::to_string(FPos);
      return std::nullopt;
    }
    return value;
  }

 private:
  void Fail(const std::string& why) {
    if (FError.empty()) FError = why;
  }
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
      ++FPos;
    }
  }
  bool Literal(std::string_view word) {
    if (FText.substr(FPos, word.size()) != word) return false;
    FPos += word.size();
    return true;
  }

  std::optional<TJson> Value() {
    if (++FDepth > 200) {
      Fail("nesting too deep");
      return std::nullopt;
    }
    std::optional<TJson> result;
    const char c = Peek();
    if (c == '{') {
      result = Object();
    } else if (c == '[') {
      result = Array();
    } else if (c == '"') {
      if (auto text = String()) result = TJson{*text};
    } else if (Literal("true")) {
      result = TJson{true};
    } else if (Literal("false")) {
      result = TJson{false};
    } else if (Literal("null")) {
      result = TJson{nullptr};
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      result = Number();
    } else {
      Fail("unexpected character");
    }
    --FDepth;
    return FError.empty() ? result : std::nullopt;
  }

  std::optional<TJson> Object() {
    ++FPos;
    TJson::TObject members;
    SkipBlanks();
    if (Peek() == '}') {
      ++FPos;
      return TJson{members};
    }
    while (FError.empty()) {
      SkipBlanks();
      if (Peek() != '"') {
        Fail("a member name must be a string");
        break;
      }
      auto key = String();
      SkipBlanks();
      if (Peek() != ':') {
        Fail("':' expected");
        break;
      }
      ++FPos;
      SkipBlanks();
      auto value = Value();
      if (!key || !value) break;
      if (members.count(*key)) {
        Fail("duplicate member " + *key);
        break;
      }
      members.emplace(*key, std::move(*value));
      SkipBlanks();
      if (Peek() == ',') {
        ++FPos;
        continue;
      }
      if (Peek() == '}') {
        ++FPos;
        return TJson{members};
      }
      Fail("',' or '}' expected");
    }
    return std::nullopt;
  }

  std::optional<TJson> Array() {
    ++FPos;
    TJson::TArray items;
    SkipBlanks();
    if (Peek() == ']') {
      ++FPos;
      return TJson{items};
    }
    while (FError.empty()) {
      SkipBlanks();
      auto value = Value();
      if (!value) break;
      items.push_back(std::move(*value));
      SkipBlanks();
      if (Peek() == ',') {
        ++FPos;
        continue;
      }
      if (Peek() == ']') {
        ++FPos;
        return TJson{items};
      }
      Fail("',' or ']' expected");
    }
    return std::nullopt;
  }

  std::optional<unsigned> Hex4() {
    if (FPos + 4 > FText.size()) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = FText[FPos++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  static void AppendUtf8(std::string& out, unsigned c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  std::optional<std::string> String() {
    ++FPos;
    std::string out;
    while (!AtEnd()) {
      const auto c = static_cast<unsigned char>(FText[FPos++]);
      if (c == '"') return out;
      if (c < 0x20) {
        Fail("unescaped control character in a string");
        return std::nullopt;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      const char e = Peek();
      ++FPos;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          auto unit = Hex4();
          if (!unit) {
            Fail("bad \\u escape");
            return std::nullopt;
          }
          unsigned code = *unit;
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (!Literal("\\u")) {
              Fail("unpaired high surrogate");
              return std::nullopt;
            }
            auto low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
              Fail("unpaired high surrogate");
              return std::nullopt;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            Fail("unpaired low surrogate");
            return std::nullopt;
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          Fail("unknown escape");
          return std::nullopt;
      }
    }
    Fail("unterminated string");
    return std::nullopt;
  }

  std::optional<TJson> Number() {
    const size_t start = FPos;
    if (Peek() == '-') ++FPos;
    if (Peek() == '0') {
      ++FPos;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    } else {
      Fail("bad number");
      return std::nullopt;
    }
    if (Peek() == '.') {
      ++FPos;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("bad fraction");
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++FPos;
      if (Peek() == '+' || Peek() == '-') ++FPos;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("bad exponent");
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    }
    if (!FError.empty()) return std::nullopt;
    return TJson{std::strtod(std::string(FText.substr(start, FPos - start)).c_str(), nullptr)};
  }

  std::string_view FText;
  size_t FPos = 0;
  int FDepth = 0;
  std::string FError;
};

}  // namespace

std::optional<TJson> ParseJson(std::string_view text, std::string* error) {
  // Output that is not UTF-8 is not JSON either.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      if (error) *error = "not UTF-8 at offset " + std::to_string(i);
      return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        if (error) *error = "not UTF-8 at offset " + std::to_string(i);
        return std::nullopt;
      }
    }
    i += length;
  }
  return TParser(text).Document(error);
}
