#include "PluralRules.h"

namespace {

enum class TRule { OneOther, ZeroOneOther, Slavic, Polish };

struct TLanguageRule {
  std::string_view Language;
  TRule Rule;
};

constexpr TLanguageRule kRules[] = {
    {"de", TRule::OneOther},        {"nl", TRule::OneOther}, {"es", TRule::OneOther},
    {"it", TRule::OneOther},        {"tr", TRule::OneOther}, {"fr", TRule::ZeroOneOther},
    {"pt_BR", TRule::ZeroOneOther}, {"pl", TRule::Polish},   {"ru", TRule::Slavic},
    {"uk", TRule::Slavic},
};

TRule RuleOf(std::string_view language) {
  for (const auto& entry : kRules) {
    if (entry.Language == language) return entry.Rule;
  }
  return TRule::OneOther;
}

// 2-4, 22-24, 32-34... but not 12-14.
bool FewEnding(uint64_t n) {
  const uint64_t ten = n % 10, hundred = n % 100;
  return ten >= 2 && ten <= 4 && (hundred < 10 || hundred >= 20);
}

}  // namespace

size_t PluralForm(std::string_view language, uint64_t n) {
  switch (RuleOf(language)) {
    case TRule::OneOther:
      return n == 1 ? 0 : 1;
    case TRule::ZeroOneOther:
      return n > 1 ? 1 : 0;
    case TRule::Polish:
      return n == 1 ? 0 : FewEnding(n) ? 1 : 2;
    case TRule::Slavic:
      return n % 10 == 1 && n % 100 != 11 ? 0 : FewEnding(n) ? 1 : 2;
  }
  return 0;
}

size_t PluralFormCount(std::string_view language) {
  const TRule rule = RuleOf(language);
  return rule == TRule::Polish || rule == TRule::Slavic ? 3 : 2;
}

std::string_view PluralFormsHeader(std::string_view language) {
  switch (RuleOf(language)) {
    case TRule::OneOther:
      return "nplurals=2; plural=(n != 1);";
    case TRule::ZeroOneOther:
      return "nplurals=2; plural=(n > 1);";
    case TRule::Polish:
      return "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 "
             ": 2);";
    case TRule::Slavic:
      return "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
             "n%100>=20) ? 1 : 2);";
  }
  return {};
}
