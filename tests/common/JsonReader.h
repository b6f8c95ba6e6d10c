// A strict JSON reader for tests: it accepts only what RFC 8259 allows, so a test that parses
// the program's output also proves the output is valid JSON.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct TJson {
  using TArray = std::vector<TJson>;
  using TObject = std::map<std::string, TJson>;
  std::variant<std::nullptr_t, bool, double, std::string, TArray, TObject> Value;

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(Value); }
  bool Bool() const { return std::get<bool>(Value); }
  double Number() const { return std::get<double>(Value); }
  const std::string& String() const { return std::get<std::string>(Value); }
  const TArray& Array() const { return std::get<TArray>(Value); }
  const TObject& Object() const { return std::get<TObject>(Value); }
  bool Has(const std::string& key) const {
    return std::holds_alternative<TObject>(Value) && Object().count(key) > 0;
  }
  // The member; throws std::out_of_range when it is missing.
  const TJson& operator[](const std::string& key) const { return Object().at(key); }
};

// Parses the whole text (surrounding white space allowed); empty with the reason in error when
// it is not valid JSON. Strings come back in UTF-8.
std::optional<TJson> ParseJson(std::string_view text, std::string* error = nullptr);
