// A small JSON writer for the command line's machine-readable output. Everything outside
// printable ASCII is written as a \u escape (a surrogate pair above U+FFFF), so the output is
// plain ASCII and therefore valid UTF-8 whatever code page the reader uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TJsonWriter {
 public:
  TJsonWriter& BeginObject();
  TJsonWriter& EndObject();
  TJsonWriter& BeginArray();
  TJsonWriter& EndArray();
  TJsonWriter& Key(std::string_view utf8);
  TJsonWriter& String(std::wstring_view text);
  // UTF-8 text; a byte sequence that is not UTF-8 is written as U+FFFD.
  TJsonWriter& String(std::string_view utf8);
  TJsonWriter& String(const char* utf8) { return String(std::string_view(utf8)); }
  TJsonWriter& Number(int64_t value);
  TJsonWriter& Bool(bool value);
  TJsonWriter& Null();
  // A whole document another writer made, as the next value.
  TJsonWriter& Document(std::string_view json);

  // The document; whole once every object and array opened was closed.
  const std::string& Text() const { return FText; }

 private:
  void BeforeValue();
  void WriteCodePoints(std::u32string_view codePoints);

  std::string FText;
  // Per open container: whether it already holds an element.
  std::vector<bool> FHasElement;
  bool FAfterKey = false;
};
