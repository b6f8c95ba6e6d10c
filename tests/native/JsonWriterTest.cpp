// The JSON writer: strings of any content come out as valid JSON that reads back to the same
// text, and containers get their commas right.
#include <gtest/gtest.h>

#include "../common/JsonReader.h"
#include "cli/JsonWriter.h"
#include "platform/TextConvert.h"

namespace {

TEST(JsonWriter, EscapesWhatJsonForbidsAndReadsBackTheSameText) {
  const struct {
    std::wstring Text;
    const char* Written;
  } cases[] = {
      {L"plain", "\"plain\""},
      {L"quote \" and back\\slash", "\"quote \\\" and back\\\\slash\""},
      {L"line\nfeed\rtab\t", "\"line\\nfeed\\rtab\\t\""},
      {std::wstring(L"nul\0bell\x07", 9) + L"\x1f", "\"nul\\u0000bell\\u0007\\u001f\""},
      {L"delete\x7f", "\"delete\\u007f\""},
      {L"caf\u00e9 \u20ac", "\"caf\\u00e9 \\u20ac\""},
      {FromUtf8("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\""},  // U+1F600, a surrogate pair
      {L"</script>", "\"</script>\""},
  };
  for (const auto& c : cases) {
    TJsonWriter json;
    json.String(c.Text);
    EXPECT_EQ(json.Text(), c.Written);
    std::string error;
    const auto read = ParseJson(json.Text(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->String(), ToUtf8(c.Text));
  }
}

TEST(JsonWriter, BrokenTextBecomesTheReplacementCharacter) {
  std::wstring lone;
  lone.push_back(static_cast<wchar_t>(0xD800));
  lone += L"x";
  const std::string notUtf8[] = {"\xC0\xAF", "\xED\xA0\x80", "abc\xFF", "\xE2\x82"};
  TJsonWriter json;
  json.BeginArray().String(lone);
  for (const auto& bytes : notUtf8) json.String(bytes);
  json.EndArray();
  std::string error;
  const auto read = ParseJson(json.Text(), &error);
  ASSERT_TRUE(read) << error << ": " << json.Text();
  EXPECT_EQ(read->Array()[0].String(), "\xEF\xBF\xBDx");
  EXPECT_EQ(read->Array()[3].String(), "abc\xEF\xBF\xBD");
}

TEST(JsonWriter, NestedContainersGetTheirCommas) {
  TJsonWriter json;
  json.BeginObject()
      .Key("a")
      .BeginArray()
      .Number(-1)
      .Bool(true)
      .Null()
      .BeginObject()
      .EndObject()
      .BeginArray()
      .EndArray()
      .EndArray()
      .Key("b")
      .String("c")
      .EndObject();
  EXPECT_EQ(json.Text(), R"({"a":[-1,true,null,{},[]],"b":"c"})");
  EXPECT_TRUE(ParseJson(json.Text()));
}

TEST(JsonReader, RefusesWhatIsNotJson) {
  for (const char* text : {"", "{", "[1,]", "{\"a\":1,}", "\"a\nb\"", "01", "'a'", "{a:1}",
                           "\"\\ud800\"", "[1] [2]", "{\"a\":1,\"a\":2}", "\"\\x41\""}) {
    EXPECT_FALSE(ParseJson(text)) << text;
  }
}

}  // namespace
