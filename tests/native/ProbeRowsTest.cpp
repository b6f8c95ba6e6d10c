// A row of the probe tree without a window: its colours by state in both schemes, its texts from
// the explanations table, and applying its probe with the state read back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/TextConvert.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/ProbeExplanation.h"
#include "probes/ProbeIds.h"
#include "probes/UntRules.h"
#include "workers/ProbeRows.h"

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
  static TTreeData Node(TProbeRef probe, std::wstring systemText = {}) {
    TTreeData data;
    data.Data = probe;
    data.Column2 = std::move(systemText);
    return data;
  }
};

TEST_F(ProbeRowsOnTheMachine, DescriptionAndHintComeFromTheExplanationsUnlessTheSystemHasText) {
  TRegistryPatcher* telemetry = (*RegistryPatcherList)[0].get();
  const auto names = RegistryRuleNames();
  const auto registry = ProbeExplanation(RegistryProbeId(names[0]));
  ASSERT_TRUE(registry);
  EXPECT_EQ(ProbeIdOf(telemetry), RegistryProbeId(names[0]));
  EXPECT_EQ(ProbeRowTexts(Node(telemetry)).Description, registry->Description);
  EXPECT_FALSE(registry->Description.empty());

  TTaskSchedulerItem* proxy = Task(L"Proxy");
  ASSERT_TRUE(proxy);
  EXPECT_EQ(ProbeIdOf(proxy), "task/Microsoft/Windows/Autochk/Proxy");
  EXPECT_EQ(ProbeRowTexts(Node(proxy, L"System text")).Description, L"System text")
      << "a task keeps the system's own text";
  EXPECT_EQ(ProbeRowTexts(Node(proxy)).Description,
            ProbeExplanation("task/Microsoft/Windows/Autochk/Proxy")->Description);

  TServicesItem* diagTrack = ServicesPatcher->Items().front().get();
  EXPECT_EQ(ProbeIdOf(diagTrack), "service/DiagTrack");
  EXPECT_EQ(ProbeRowTexts(Node(diagTrack)).Description,
            ProbeExplanation("service/DiagTrack")->Description);

  // Every optional registry probe says why it is optional in its hint.
  int optional = 0;
  for (const auto& probe : *RegistryPatcherList) {
    if (!probe->IsOptional()) continue;
    ++optional;
    SCOPED_TRACE(ToUtf8(probe->Name()));
    EXPECT_EQ(ProbeRowTexts(Node(probe.get())).Hint.rfind(L"Optional", 0), 0u);
  }
  EXPECT_EQ(optional, 8);
  EXPECT_TRUE(ProbeRowTexts(Node(std::monostate{})).Hint.empty());
}

TEST_F(ProbeRowsOnTheMachine, AnApplyShowsTheStateReadBackAndAFailureSaysWhy) {
  TRegistryPatcher* telemetry = (*RegistryPatcherList)[0].get();
  ASSERT_EQ(telemetry->Status(), psUnpatched);  // the first read made its keys

  TApplyOutcome outcome = ApplyAndReadBack(telemetry, pmPatch);
  EXPECT_EQ(outcome.Patched, true);
  EXPECT_EQ(outcome.Error, "");
  outcome = ApplyAndReadBack(telemetry, pmUnpatch);
  EXPECT_EQ(outcome.Patched, false);
  EXPECT_EQ(outcome.Error, "");

  // A refused write: the probe stays where it is, and the reason is given.
  const auto& patch = telemetry->Patchs().front();
  const std::wstring path = patch->RelativeKeyPath();
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().FailWrite(LM, path, view);
  }
  outcome = ApplyAndReadBack(telemetry, pmPatch);
  EXPECT_EQ(outcome.Patched, false);
  EXPECT_FALSE(outcome.Error.empty());
  FMachine.Reg().ClearFaults();

  // A service that went away after the listing: no state to show, and that is a failure.
  TServicesItem* diagTrack = ServicesPatcher->Items().front().get();
  FMachine.Svc().Uninstall(L"DiagTrack");
  outcome = ApplyAndReadBack(diagTrack, pmPatch);
  EXPECT_FALSE(outcome.Patched);
  EXPECT_FALSE(outcome.Error.empty());

  EXPECT_FALSE(ApplyAndReadBack(std::monostate{}, pmPatch).Error.empty());
}

}  // namespace
