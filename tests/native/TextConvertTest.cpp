#include <gtest/gtest.h>

#include "platform/TextConvert.h"

namespace {

TEST(TextConvert, RoundTripsThroughUtf8AndRegistryBytes) {
  const std::wstring texts[] = {L"", L"Allow", L"\u00e9t\u00e9 \u20ac", L"\U0001F600 x"};
  for (const auto& text : texts) {
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(DecodeRegString(EncodeRegString(text)), text);
  }
  EXPECT_EQ(ToUtf8(L"\u00e9"), "\xc3\xa9");
  EXPECT_EQ(EncodeRegString(L"A"), (std::vector<uint8_t>{'A', 0, 0, 0}));
}

TEST(TextConvert, DecodesUnterminatedAndOddRegistryData) {
  EXPECT_EQ(DecodeRegString({'O', 0, 'k'}), L"O");
  EXPECT_EQ(DecodeRegString({'A', 0, 0, 0, 'B', 0}), L"A");
  EXPECT_EQ(DecodeRegString({}), L"");
  EXPECT_EQ(FromUtf8("a\xff"
                     "b"),
            L"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xc3"), L"\uFFFD");
}

TEST(TextConvert, UpperCasesAsciiLettersOnly) {
  EXPECT_EQ(UpperAscii(L"allow \u00e9"), L"ALLOW \u00e9");
  EXPECT_TRUE(SameTextAscii(L"RequireAdmin", L"REQUIREADMIN"));
  EXPECT_FALSE(SameTextAscii(L"\u00e9", L"\u00c9"));
}

}  // namespace
