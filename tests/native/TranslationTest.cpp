// The translations: plural rules, the catalogue reader (on hand-made data and on msgfmt's own
// output of every shipped .po), the choice of language and the lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CliTestHost.h"
#include "platform/LanguageChoice.h"
#include "platform/MoCatalogue.h"
#include "platform/PluralRules.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

std::string PoPath(std::string_view language) {
  return std::string(STILLMARK_SOURCE_DIR) + "/resources/translations/" + std::string(language) +
         ".po";
}

// A header field of a .po file, as written there.
std::string PoHeader(const std::string& po, const std::string& field) {
  const std::string key = "\"" + field + ": ";
  const size_t at = po.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  return po.substr(start, po.find("\\n\"", start) - start);
}

// Builds a catalogue's bytes: the entries (original, translation) in either byte order.
std::vector<uint8_t> MakeMo(const std::vector<std::pair<std::string, std::string>>& entries,
                            bool bigEndian = false) {
  std::vector<uint8_t> bytes;
  const auto word = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
  };
  const auto count = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28, translations = originals + 8 * count;
  uint32_t data = translations + 8 * count;
  word(0x950412de);
  word(0);
  word(count);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string strings;
  const auto table = [&](bool second) {
    for (const auto& entry : entries) {
      const std::string& text = second ? entry.second : entry.first;
      word(static_cast<uint32_t>(text.size()));
      word(data);
      data += static_cast<uint32_t>(text.size() + 1);
    }
  };
  table(false);
  table(true);
  for (const auto& entry : entries) strings += entry.first + '\0';
  for (const auto& entry : entries) strings += entry.second + '\0';
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  return bytes;
}

}  // namespace

TEST(PluralRules, SlavicAndPolishFormsForTheCountsThatDifferFromEnglish) {
  struct TCase {
    const char* Language;
    uint64_t Count;
    size_t Form;
  };
  const TCase cases[] = {
      {"pl", 1, 0},   {"pl", 2, 1},    {"pl", 5, 2},    {"pl", 22, 1},  {"pl", 12, 2},
      {"pl", 21, 2},  {"pl", 0, 2},    {"pl", 104, 1},  {"pl", 112, 2}, {"ru", 1, 0},
      {"ru", 2, 1},   {"ru", 5, 2},    {"ru", 22, 1},   {"ru", 11, 2},  {"ru", 21, 0},
      {"ru", 111, 2}, {"ru", 0, 2},    {"ru", 14, 2},   {"uk", 1, 0},   {"uk", 2, 1},
      {"uk", 5, 2},   {"uk", 22, 1},   {"uk", 101, 0},  {"de", 1, 0},   {"de", 0, 1},
      {"de", 2, 1},   {"tr", 1, 0},    {"tr", 5, 1},    {"fr", 0, 0},   {"fr", 1, 0},
      {"fr", 2, 1},   {"pt_BR", 0, 0}, {"pt_BR", 3, 1}, {"xx", 1, 0},   {"xx", 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + " " + std::to_string(c.Count));
    EXPECT_EQ(PluralForm(c.Language, c.Count), c.Form);
    EXPECT_LT(PluralForm(c.Language, c.Count), PluralFormCount(c.Language));
  }
}

// The files say the rule the program applies, so msgfmt and translators see the same forms.
TEST(TranslationFiles, EachShippedLanguageHasAFileWhoseHeaderMatchesItsRule) {
  for (const std::string_view language : ShippedLanguages()) {
    SCOPED_TRACE(std::string(language));
    const std::string po = ReadText(PoPath(language));
    ASSERT_FALSE(po.empty());
    EXPECT_EQ(PoHeader(po, "Language"), language);
    EXPECT_EQ(PoHeader(po, "Plural-Forms"), PluralFormsHeader(language));
    EXPECT_EQ(PoHeader(po, "Content-Type"), "text/plain; charset=UTF-8");
  }
}

TEST(TranslationFiles, CompiledCataloguesReadBackWithEveryPluralForm) {
  for (const std::string_view language : ShippedLanguages()) {
    SCOPED_TRACE(std::string(language));
    const auto bytes =
        ReadBytes(std::string(STILLMARK_MO_DIR) + "/" + std::string(language) + ".mo");
    ASSERT_FALSE(bytes.empty());
    const auto catalogue = ParseMoCatalogue(bytes, language);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Language, language);
    for (const auto& [english, forms] : catalogue->Texts) {
      if (forms.size() > 1) {
        EXPECT_EQ(forms.size(), PluralFormCount(language)) << ToUtf8(english);
      }
      for (const auto& form : forms) EXPECT_FALSE(form.empty()) << ToUtf8(english);
    }
  }
}

// Every shipped language is complete: every text of its file has its translation.
TEST(TranslationFiles, CompleteLanguagesTranslateEveryText) {
  for (const std::string_view language :
       {"de", "fr", "es", "it", "pt_BR", "pl", "nl", "tr", "ru", "uk"}) {
    SCOPED_TRACE(std::string(language));
    const std::string po = ReadText(PoPath(language));
    size_t texts = 0;
    for (size_t at = po.find("\nmsgid \""); at != std::string::npos;
         at = po.find("\nmsgid \"", at + 1)) {
      ++texts;
    }
    const auto catalogue = ParseMoCatalogue(
        ReadBytes(std::string(STILLMARK_MO_DIR) + "/" + std::string(language) + ".mo"), language);
    ASSERT_TRUE(catalogue);
    // The header's own entry is counted above and left out of the catalogue.
    EXPECT_EQ(catalogue->Texts.size() + 1, texts);
  }
}

TEST(MoCatalogue, ReadsBothByteOrdersAndPluralEntries) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"", "Language: ru\n"},
      {"Fix All", "\xD0\x98\xD1\x81\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xB8\xD1\x82\xD1\x8C"},
      {std::string("setting\0settings", 16), std::string("a\0b\0c", 5)},
  };
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const auto catalogue = ParseMoCatalogue(MakeMo(entries, bigEndian), "ru");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Texts.size(), 2u);
    EXPECT_EQ(catalogue->Texts.at(L"Fix All"),
              std::vector<std::wstring>{L"\u0418\u0441\u043f\u0440\u0430\u0432\u0438\u0442\u044c"});
    EXPECT_EQ(catalogue->Texts.at(L"setting"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  }
}

TEST(MoCatalogue, RefusesDataThatIsNotACatalogueOrPointsOutsideItself) {
  const std::vector<uint8_t> good = MakeMo({{"Fix All", "Alle beheben"}});
  ASSERT_TRUE(ParseMoCatalogue(good, "de"));
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
  };
  std::vector<TCase> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut in the header", {good.begin(), good.begin() + 20}});
  cases.push_back({"cut in the texts", {good.begin(), good.end() - 3}});
  auto magic = good;
  magic[0] ^= 0xFF;
  cases.push_back({"not the magic number", magic});
  auto revision = good;
  revision[7] = 1;  // major revision 256
  cases.push_back({"unknown revision", revision});
  auto count = good;
  count[8] = 0xFF;  // 255 entries, tables far shorter
  cases.push_back({"count beyond the tables", count});
  auto offset = good;
  offset[32] = 0xFF;  // the first text's offset beyond the data
  offset[33] = 0xFF;
  cases.push_back({"text outside the data", offset});
  auto terminator = good;
  terminator[terminator.size() - 1] = 'x';
  cases.push_back({"text without its NUL", terminator});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(ParseMoCatalogue(c.Bytes, "de"));
  }
}

TEST(LanguageChoice, SettingThenRegionThenLanguageThenEnglish) {
  struct TCase {
    const char* Setting;
    const char* System;
    const char* Chosen;
  };
  const TCase cases[] = {
      {"", "de-DE", "de"}, {"", "de-AT", "de"},    {"", "pt-BR", "pt_BR"},   {"", "pt-PT", ""},
      {"", "en-US", ""},   {"", "", ""},           {"", "uk-UA", "uk"},      {"", "sr-Latn-RS", ""},
      {"", "RU", "ru"},    {"fr", "de-DE", "fr"},  {"fr-CA", "de-DE", "fr"}, {"PT_br", "", "pt_BR"},
      {"en", "de-DE", ""}, {"en-GB", "ru-RU", ""}, {"xx", "de-DE", "de"},    {"", "tr-TR", "tr"},
      {"", "nl-BE", "nl"}, {"", "zh-CN", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Setting) + " / " + c.System);
    EXPECT_EQ(ChooseLanguage(c.Setting, c.System), c.Chosen);
  }
}

TEST(Translation, PluralLookupFollowsTheLoadedLanguage) {
  Translation::TCatalogue russian;
  russian.Language = "ru";
  russian.Texts[L"setting"] = {L"one", L"few", L"many"};
  russian.Texts[L"Fix All"] = {L"\u0418\u0441\u043f\u0440\u0430\u0432\u0438\u0442\u044c"};
  Translation::LoadCatalogue(russian);
  EXPECT_EQ(Translation::_n(L"setting", L"settings", 1), L"one");
  EXPECT_EQ(Translation::_n(L"setting", L"settings", 2), L"few");
  EXPECT_EQ(Translation::_n(L"setting", L"settings", 5), L"many");
  EXPECT_EQ(Translation::_n(L"setting", L"settings", 22), L"few");
  EXPECT_EQ(Translation::_n(L"other is", L"others are", 3), L"others are");
  EXPECT_EQ(Translation::_(L"Fix All"), L"\u0418\u0441\u043f\u0440\u0430\u0432\u0438\u0442\u044c");
  EXPECT_EQ(Translation::_(L"Refresh"), L"Refresh");
  Translation::LoadCatalogue(Translation::TCatalogue{});
  EXPECT_EQ(Translation::_n(L"setting", L"settings", 1), L"setting");
  EXPECT_EQ(Translation::_n(L"setting", L"settings", 0), L"settings");
  EXPECT_EQ(Translation::_(L"Fix All"), L"Fix All");
}

TEST(CliExplainLanguage, LangTranslatesTheExplanationAndKeepsTheLabelsEnglish) {
  TMemoryMachine machine;
  TTestCliHost host;
  Translation::TCatalogue german;
  german.Language = "de";
  german.Texts[L"Telemetry"] = {L"Telemetrie"};
  german.Texts[L"Sends diagnostic data about this PC and how it is used to Microsoft"] = {
      L"Sendet Diagnosedaten"};
  host.Catalogues["de"] = german;
  EXPECT_EQ(RunCliOn(machine, host, {"explain", "registry/telemetry", "--lang", "de"}), 0);
  Translation::LoadCatalogue(Translation::TCatalogue{});
  EXPECT_NE(host.Out.find("Telemetrie"), std::string::npos) << host.Out;
  EXPECT_NE(host.Out.find("What it is:   Sendet Diagnosedaten"), std::string::npos) << host.Out;

  EXPECT_EQ(RunCliOn(machine, host, {"explain", "registry/telemetry"}), 0);
  EXPECT_NE(host.Out.find("Sends diagnostic data"), std::string::npos) << host.Out;

  EXPECT_EQ(RunCliOn(machine, host, {"explain", "registry/telemetry", "--lang", "xx"}), 2);
  EXPECT_NE(host.Err.find("unknown language 'xx'"), std::string::npos) << host.Err;
  EXPECT_EQ(RunCliOn(machine, host, {"list", "--lang", "de"}), 2);
  // A shipped language the host does not carry: said once, English shown.
  EXPECT_EQ(RunCliOn(machine, host, {"explain", "registry/telemetry", "--lang", "ru"}), 0);
  EXPECT_NE(host.Err.find("no ru translation"), std::string::npos) << host.Err;
  EXPECT_NE(host.Out.find("Sends diagnostic data"), std::string::npos) << host.Out;
}
