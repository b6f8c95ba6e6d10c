// Properties every registry probe of the catalogue must have, whatever its rows say: a probe
// whose two values are equal can never be fixed, two probes writing one value differently undo
// each other, and the optional probes are the ones the README promises Fix All leaves alone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cli/CliCatalogue.h"
#include "platform/TextConvert.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"

namespace {

class CatalogueInvariants : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TRegistryPatcherList FList;

  void SetUp() override {
    LoadRegistryRules(FList, FMachine.Registry(), true);
    ASSERT_FALSE(FList.empty());
  }
};

// The patched value as text, comparable across patches of either kind.
std::string PatchedValueOf(const TRegistryPatch& patch) {
  if (const auto* text = dynamic_cast<const TRegistryPatchString*>(&patch)) {
    return "sz:" + ToUtf8(UpperAscii(text->PatchedValue()));
  }
  const auto& number = dynamic_cast<const TRegistryPatchInteger&>(patch);
  return "dword:" + std::to_string(number.PatchedValue());
}

TEST_F(CatalogueInvariants, EveryPatchChangesItsValue) {
  for (const auto& probe : FList) {
    for (const auto& patch : probe->Patchs()) {
      SCOPED_TRACE(ToUtf8(probe->Name() + L": " + patch->DisplayPath()));
      if (const auto* text = dynamic_cast<const TRegistryPatchString*>(patch.get())) {
        // Strings compare without regard to ASCII case, as the status rule reads them.
        EXPECT_FALSE(SameTextAscii(text->DefaultValue(), text->PatchedValue()));
      } else {
        const auto* number = dynamic_cast<const TRegistryPatchInteger*>(patch.get());
        ASSERT_NE(number, nullptr);
        EXPECT_NE(number->DefaultValue(), number->PatchedValue());
      }
    }
  }
}

// A value is where it lands: its root, its key as the view sees it (redirected keys of the
// 32-bit view under WOW6432Node) and its name, letter case aside.
TEST_F(CatalogueInvariants, NoValueIsClaimedByTwoProbesWithDifferentPatchedValues) {
  struct TClaim {
    std::wstring Probe;
    std::string Patched;
  };
  std::map<std::wstring, TClaim> claims;
  for (const auto& probe : FList) {
    for (const auto& patch : probe->Patchs()) {
      const TRegistryRoot root = patch->Hive() == rhLocalMachine ? TRegistryRoot::LocalMachine
                                                                 : TRegistryRoot::CurrentUser;
      std::wstring path = patch->KeyPath();
      while (!path.empty() && path.front() == L'\\') path.erase(path.begin());
      for (const bool view32 : {true, false}) {
        std::wstring key = path;
        if (view32) {
          if (auto redirected = Wow64RedirectedPath(root, path)) key = *redirected;
        }
        const std::wstring where =
            UpperAscii(RegRootName(root) + L"\\" + key + L"\\" + patch->ValueName());
        const std::string patched = PatchedValueOf(*patch);
        const auto [claim, first] = claims.try_emplace(where, TClaim{probe->Name(), patched});
        if (!first && claim->second.Probe != probe->Name()) {
          EXPECT_EQ(claim->second.Patched, patched)
              << ToUtf8(where) << " is written by " << ToUtf8(claim->second.Probe) << " and by "
              << ToUtf8(probe->Name());
        }
      }
    }
  }
  EXPECT_GT(claims.size(), FList.size());
}

// The README names the optional probes by their command-line identifiers.
std::set<std::string> OptionalIdsInReadme() {
  std::ifstream file(STILLMARK_SOURCE_DIR "/README.md");
  std::stringstream text;
  text << file.rdbuf();
  std::string readme = text.str();
  for (char& c : readme) {
    if (c == '\n') c = ' ';
  }
  std::set<std::string> ids;
  const std::string lead = "The optional ones are ";
  const size_t start = readme.find(lead);
  if (start == std::string::npos) return ids;
  const std::string list = readme.substr(start, readme.find('.', start) - start);
  for (size_t open = list.find('`'); open != std::string::npos; open = list.find('`', open)) {
    const size_t close = list.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string id = list.substr(open + 1, close - open - 1);
    if (id.rfind("registry/", 0) == 0) ids.insert(id);
    open = close + 1;
  }
  return ids;
}

TEST_F(CatalogueInvariants, TheOptionalProbesAreTheTenOfTheReadme) {
  const std::set<std::string> promised = OptionalIdsInReadme();
  ASSERT_EQ(promised.size(), 10u) << "the README's sentence on the optional probes changed";
  std::set<std::string> optional;
  for (const auto& probe : FList) {
    if (probe->IsOptional()) optional.insert(RegistryProbeId(probe->Name()));
  }
  EXPECT_EQ(optional, promised);
}

}  // namespace
