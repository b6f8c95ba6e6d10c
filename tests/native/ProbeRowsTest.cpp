// A row of the probe tree without a window: its colours by state in both schemes, its texts from
// the explanations table and what its state cannot say.
#include <gtest/gtest.h>

#include <memory>

#include "platform/TextConvert.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/ProbeExplanation.h"
#include "probes/ProbeIds.h"
#include "probes/UntRules.h"
#include "shell/model/ProbeRows.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;

TTreeData Row(bool patched, bool optional) {
  TTreeData data;
  data.Patched = patched;
  data.Optionnal = optional;
  return data;
}

TEST(ProbeRows, TextColourByRootSelectionAndStateAlikeInBothSchemes) {
  const struct {
    const char* Name;
    bool Root, Selected, Patched, Optional;
    int Column;
    uint32_t Expected;
  } cases[] = {
      {"root, first column", true, false, false, false, 0, 0x434343},
      {"root, description", true, false, true, true, 1, 0x7B7B7B},
      {"selected probe", false, true, true, false, 0, 0x434343},
      {"selected probe, description", false, true, false, false, 1, 0x7B7B7B},
      {"patched", false, false, true, false, 1, 0x155724},
      {"patched optional", false, false, true, true, 0, 0x155724},
      {"optional", false, false, false, true, 0, 0x856404},
      {"unpatched", false, false, false, false, 1, 0x721C24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ProbeTextColor(Row(c.Patched, c.Optional), c.Root, c.Selected, c.Column),
              RgbHex(c.Expected));
  }
}

TEST(ProbeRows, CellBackgroundByStateWithTheOptionalMarkOfAPatchedOptionalProbe) {
  const TProbePalette normal{RgbHex(0xF8D7DA), RgbHex(0xD4EDDA), RgbHex(0xFFF3CD),
                             RgbHex(0xFFEEBA)};
  const TProbePalette contrast{RgbHex(0xFF4848), RgbHex(0x6BD700), RgbHex(0xECEC00),
                               RgbHex(0xD2D200)};
  const struct {
    const char* Name;
    bool Root, Patched, Optional;
    TColor Mark;
    int MarkWidth;
    TColor (*Fill)(const TProbePalette&);
  } cases[] = {
      {"root", true, false, false, clNone, 0,
       [](const TProbePalette&) { return RgbHex(0xEEF2F3); }},
      {"patched optional", false, true, true, 0, 4,
       [](const TProbePalette& p) { return p.Patched; }},
      {"patched", false, true, false, clNone, 0, [](const TProbePalette& p) { return p.Patched; }},
      {"optional", false, false, true, clNone, 0,
       [](const TProbePalette& p) { return p.Optional; }},
      {"unpatched", false, false, false, clNone, 0,
       [](const TProbePalette& p) { return p.Unpatched; }},
  };
  for (const TProbePalette* palette : {&normal, &contrast}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (palette == &normal ? " normal" : " high contrast"));
      const TProbeCellLook look = ProbeCellLook(Row(c.Patched, c.Optional), c.Root, *palette);
      EXPECT_EQ(look.Mark, c.MarkWidth ? palette->OptionalBorder : clNone);
      EXPECT_EQ(look.MarkWidth, c.MarkWidth);
      EXPECT_EQ(look.Fill, c.Fill(*palette));
    }
  }
}

class ProbeRowsOnTheMachine : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  IPlatform* FPrevious = nullptr;

  void SetUp() override {
    FPrevious = SetCurrentPlatform(&FMachine);
    FMachine.SetWindows10(true);
    FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Autochk", L"Proxy", true, L"System text");
    FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Shell", L"FamilySafetyMonitor", true);
    FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto);
    CreateRules();
    for (const auto& folder : *TaskSchedulerPatcherList) folder->RenderItems();
    ServicesPatcher->RenderItems();
  }
  void TearDown() override {
    FreeRules();
    SetCurrentPlatform(FPrevious);
  }

  TTaskSchedulerItem* Task(const std::wstring& name) {
    for (const auto& folder : *TaskSchedulerPatcherList) {
      for (const auto& item : folder->Items()) {
        if (item->Name() == name) return item.get();
      }
    }
    return nullptr;
  }
  // As the listing makes it: the probe with its identifier.
  static TTreeData Node(TProbeRef probe, std::string id, std::wstring systemText = {}) {
    TTreeData data;
    data.Data = probe;
    data.Id = std::move(id);
    data.Column2 = std::move(systemText);
    return data;
  }
};

TEST_F(ProbeRowsOnTheMachine, DescriptionAndHintComeFromTheExplanationsUnlessTheSystemHasText) {
  TRegistryPatcher* telemetry = (*RegistryPatcherList)[0].get();
  const auto names = RegistryRuleNames();
  const auto registry = ProbeExplanation(RegistryProbeId(names[0]));
  ASSERT_TRUE(registry);
  EXPECT_EQ(ProbeRowTexts(Node(telemetry, RegistryProbeId(names[0]))).Description,
            registry->Description);
  EXPECT_FALSE(registry->Description.empty());

  TTaskSchedulerItem* proxy = Task(L"Proxy");
  ASSERT_TRUE(proxy);
  const std::string proxyId = "task/Microsoft/Windows/Autochk/Proxy";
  EXPECT_EQ(ProbeRowTexts(Node(proxy, proxyId, L"System text")).Description, L"System text")
      << "a task keeps the system's own text";
  EXPECT_EQ(ProbeRowTexts(Node(proxy, proxyId)).Description,
            ProbeExplanation(proxyId)->Description);

  TServicesItem* diagTrack = ServicesPatcher->Items().front().get();
  EXPECT_EQ(ProbeRowTexts(Node(diagTrack, "service/DiagTrack")).Description,
            ProbeExplanation("service/DiagTrack")->Description);

  // Every optional registry probe says why it is optional in its hint.
  int optional = 0;
  for (size_t i = 0; i < RegistryPatcherList->size(); ++i) {
    const auto& probe = (*RegistryPatcherList)[i];
    if (!probe->IsOptional()) continue;
    ++optional;
    SCOPED_TRACE(ToUtf8(probe->Name()));
    EXPECT_EQ(
        ProbeRowTexts(Node(probe.get(), RegistryProbeId(names[i]))).Hint.rfind(L"Optional", 0), 0u);
  }
  EXPECT_EQ(optional, 8);
  EXPECT_TRUE(ProbeRowTexts(Node(std::monostate{}, "")).Hint.empty());
}

// What the colour cannot say comes first in the hint: why the probe could not be read, or which of
// its values are still on; what switching it off costs follows.
TEST_F(ProbeRowsOnTheMachine, TheHintSaysWhyAProbeCouldNotBeReadOrWhatIsStillOn) {
  // An optional probe: its hint says why it is optional.
  const auto names = RegistryRuleNames();
  size_t index = 0;
  while (!(*RegistryPatcherList)[index]->IsOptional()) ++index;
  const std::string id = RegistryProbeId(names[index]);
  const std::wstring cost = ProbeExplanation(id)->SideEffect;
  ASSERT_FALSE(cost.empty());
  struct TCase {
    const char* Name;
    std::string Error;
    std::vector<std::wstring> StillOn;
    std::wstring Hint;
  };
  const TCase cases[] = {
      {"plain", "", {}, cost},
      {"unreadable",
       "HKLM\\X\\V (64-bit view): Access is denied",
       {},
       L"It could not be read: HKLM\\X\\V (64-bit view): Access is denied\n\n" + cost},
      {"in part",
       "",
       {L"HKLM\\X\\V", L"HKLM\\Y\\W (32-bit view)"},
       L"Still on:\nHKLM\\X\\V\nHKLM\\Y\\W (32-bit view)\n\n" + cost},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTreeData data = Node((*RegistryPatcherList)[index].get(), id);
    data.Error = c.Error;
    data.StillOn = c.StillOn;
    EXPECT_EQ(ProbeRowTexts(data).Hint, c.Hint);
  }
}

}  // namespace
