// The probes view hosted in a plain form over the in-memory machine, with a stand-in for the
// main window: listing, colours painted per state, a probe's and a root's check box, the fix
// buttons, failures told by name, one run at a time, and leaving the view during a listing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ViewTestSupport.h"
#include "kit/KyButton2.h"
#include "kit/KyPanel2.h"
#include "platform/TextConvert.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/ProbeExplanation.h"
#include "probes/ProbeIds.h"
#include "probes/UntRules.h"
#include "shell/UntColors.h"
#include "shell/UntFrameProbes.h"
#include "ui/ImageList.h"

namespace {

constexpr auto LM = TRegistryRoot::LocalMachine;

class FrameProbesTest : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  IPlatform* FPrevious = SetCurrentPlatform(&FMachine);
  TFakeMainWindow FMain;
  TImageList FImages{16, 16};
  std::unique_ptr<TForm> FForm;
  std::unique_ptr<TFrameProbes> FView;

  void SetUp() override {
    LoadColors(false);
    FMachine.SetWindows10(true);
    FMachine.Tasks().AddTask(L"\\Microsoft\\Windows\\Autochk", L"Proxy", true);
    FMachine.Svc().Install(L"DiagTrack", SvcStart::Auto);
    FMachine.Svc().Install(L"dmwappushservice", SvcStart::Demand);
    CreateRules();
    FForm = MakeForm(640, 700);
    FView = std::make_unique<TFrameProbes>(FForm.get(), FMain, FImages);
    FMain.View = FView.get();
    FForm->Show();
  }
  void TearDown() override {
    FView.reset();
    FForm.reset();
    FreeRules();
    SetCurrentPlatform(FPrevious);
  }

  // Serves the workers' steps until every run of the view has ended.
  void Settle() {
    ASSERT_TRUE(PumpUntil([&] { return !FView->Running() && !FMain.Marquee(); }));
  }
  void Show() {
    FView->OnShow();
    Settle();
  }
  TVirtualTreeModel& Tree() { return FView->VST(); }
  PTreeData Record(PVirtualNode node) { return Tree().GetNodeData<TTreeData>(node); }
  PVirtualNode Find(const std::wstring& name) {
    for (PVirtualNode node = Tree().GetFirst(); node; node = Tree().GetNext(node)) {
      if (Tree().GetNodeLevel(node) == 1 && Record(node)->Column1 == name) return node;
    }
    return nullptr;
  }
  TRegistryPatcher* Probe(size_t index) { return (*RegistryPatcherList)[index].get(); }
  TRegistryPatcher* FirstOptional() {
    for (const auto& probe : *RegistryPatcherList) {
      if (probe->IsOptional()) return probe.get();
    }
    return nullptr;
  }
  // The colour painted at x in the node's row, away from text (the row's last pixels).
  TColor RowColor(PVirtualNode node, int x) {
    FView->Tree().ScrollIntoView(node);
    const TRect row = FView->Tree().GetDisplayRect(node);
    const TBitmap bitmap = PaintToBitmap(FView->Tree());
    return PixelColor(bitmap, x, row.Bottom - 2);
  }
};

TEST_F(FrameProbesTest, ShowingListsEveryProbeUnderItsRootColouredByItsState) {
  Show();
  EXPECT_EQ(FMain.Log, (std::vector<std::string>{"Marquee on", "Marquee off"}));
  EXPECT_EQ(Tree().ChildCount(FView->RegistryNode()), RegistryPatcherList->size());
  EXPECT_EQ(Tree().ChildCount(FView->TaskSchedulerNode()), 1u);
  EXPECT_EQ(Tree().ChildCount(FView->ServicesNode()), 2u);
  EXPECT_EQ(Tree().CheckState(FView->RegistryNode()), csCheckedNormal);
  EXPECT_EQ(Record(FView->RegistryNode())->Column1, L"Microsoft Windows Registry");
  EXPECT_EQ(Record(FView->ServicesNode())->ImageIndex, 2);

  TRegistryPatcher* optional = FirstOptional();
  ASSERT_TRUE(optional);
  const struct {
    const char* Name;
    PVirtualNode Node;
    TColor Expected;
  } rows[] = {
      {"root", FView->RegistryNode(), RgbHex(0xEEF2F3)},
      {"unpatched", Find(Probe(0)->Name()), RgbHex(0xF8D7DA)},
      {"optional", Find(optional->Name()), RgbHex(0xFFF3CD)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_TRUE(row.Node);
    EXPECT_EQ(RowColor(row.Node, FView->Tree().ClientWidth() - 3), row.Expected);
    EXPECT_EQ(RowColor(row.Node, 190), row.Expected) << "every cell of the row";
  }

  // A patched optional probe: the patched colour with a 4-px mark at each cell's left edge.
  ASSERT_TRUE(optional->Apply(pmPatch));
  FView->btnRefreshClick();
  Settle();
  PVirtualNode node = Find(optional->Name());
  const int second = FView->Tree().Header().ColumnLeft(1);
  EXPECT_EQ(RowColor(node, second + 1), RgbHex(0xFFEEBA));
  EXPECT_EQ(RowColor(node, second + 6), RgbHex(0xD4EDDA));
  EXPECT_EQ(RowColor(node, FView->Tree().ClientWidth() - 3), RgbHex(0xD4EDDA));
}

TEST_F(FrameProbesTest, AProbesCheckBoxAppliesItAndTheRowShowsWhatTheSystemHolds) {
  Show();
  TRegistryPatcher* probe = Probe(0);
  PVirtualNode node = Find(probe->Name());
  Tree().ToggleCheckState(node);  // unchecked: patch it
  Settle();
  EXPECT_EQ(probe->Status(), psPatched);
  EXPECT_TRUE(Record(node)->Patched);
  EXPECT_EQ(Tree().CheckState(FView->RegistryNode()), csMixedNormal);
  EXPECT_EQ(RowColor(node, FView->Tree().ClientWidth() - 3), RgbHex(0xD4EDDA));
  Tree().ToggleCheckState(node);  // checked: roll it back
  Settle();
  EXPECT_EQ(probe->Status(), psUnpatched);
  EXPECT_EQ(RowColor(node, FView->Tree().ClientWidth() - 3), RgbHex(0xF8D7DA));
  EXPECT_EQ(Tree().CheckState(FView->RegistryNode()), csCheckedNormal);
  EXPECT_TRUE(FMain.Failures.empty());

  // A write the system refuses: the user is told which probe, which value and why, and the row
  // keeps the state the machine has.
  const auto& patch = probe->Patchs().front();
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().FailWrite(LM, patch->RelativeKeyPath(), view);
  }
  Tree().ToggleCheckState(node);
  Settle();
  EXPECT_EQ(probe->Status(), psUnpatched);
  EXPECT_FALSE(Record(node)->Patched);
  EXPECT_EQ(Tree().CheckState(node), csCheckedNormal);
  ASSERT_EQ(FMain.Failures.size(), 1u);
  EXPECT_EQ(FMain.Failures[0].Probe, probe->Name());
  EXPECT_NE(FMain.Failures[0].Reason.find(ToUtf8(patch->DisplayPath())), std::string::npos)
      << FMain.Failures[0].Reason;
  EXPECT_EQ(RowColor(node, FView->Tree().ClientWidth() - 3), RgbHex(0xF8D7DA));
}

TEST_F(FrameProbesTest, ARootsCheckBoxAppliesItsWholeGroupInAWorkerAndReportsOnce) {
  Show();
  FView->BusyAfter = std::chrono::milliseconds(0);
  FMain.Log.clear();
  FMachine.Svc().FailChange(L"dmwappushservice");
  Tree().ToggleCheckState(FView->ServicesNode());  // unchecked: patch every service
  EXPECT_EQ(Tree().CheckState(Find(L"DiagTrack")), csCheckedNormal)
      << "no mark before the system holds it";
  Settle();
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"dmwappushservice"), SvcStart::Demand);
  EXPECT_EQ(Tree().CheckState(Find(L"DiagTrack")), csUncheckedNormal);
  EXPECT_EQ(Tree().CheckState(Find(L"dmwappushservice")), csCheckedNormal);
  EXPECT_EQ(Tree().CheckState(FView->ServicesNode()), csMixedNormal);
  EXPECT_EQ(FMain.Log,
            (std::vector<std::string>{"Marquee on", "Marquee off", "ShowProbeFailures"}));
  ASSERT_EQ(FMain.Failures.size(), 1u);
  EXPECT_EQ(FMain.Failures[0].Probe, L"dmwappushservice");

  FMachine.Svc().ClearFaults();
  FMain.Failures.clear();
  Tree().ToggleCheckState(FView->ServicesNode());  // mixed -> checked: roll every one back
  Settle();
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
  EXPECT_EQ(Tree().CheckState(FView->ServicesNode()), csCheckedNormal);
  EXPECT_TRUE(FMain.Failures.empty());
}

// An optional policy that the listing leaves unconfigured and Fix All leaves alone: still absent.
bool Untouched(const TRegistryPatcher& probe) {
  return probe.ListedWhenAbsent() && probe.IsOptional();
}

TEST_F(FrameProbesTest, FixAllLeavesOptionalProbesAndUnfixAllRollsEveryOneBack) {
  Show();
  FView->btnFixClick();
  Settle();
  for (const auto& probe : *RegistryPatcherList) {
    SCOPED_TRACE(std::string(probe->Name().begin(), probe->Name().end()));
    EXPECT_EQ(probe->Status(), Untouched(*probe)     ? psUnknown
                               : probe->IsOptional() ? psUnpatched
                                                     : psPatched);
    EXPECT_EQ(Record(Find(probe->Name()))->Patched, !probe->IsOptional()) << "listed anew";
  }
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Disabled);
  FirstOptional()->Apply(pmPatch);
  FView->btnRefreshClick();  // Unfix All goes by what the tree shows
  Settle();
  FView->btnRestoreClick();
  Settle();
  for (const auto& probe : *RegistryPatcherList) {
    EXPECT_EQ(probe->Status(), Untouched(*probe) ? psUnknown : psUnpatched);
  }
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto);
  EXPECT_TRUE(FMain.Failures.empty());
}

TEST_F(FrameProbesTest, OneRunAtATimeAndLeavingTheViewWaitsForTheListing) {
  FView->OnShow();  // the listing waits for this thread to serve its first step
  ASSERT_TRUE(FView->Running());
  FView->btnFixClick();
  FView->btnRestoreClick();
  Tree().ToggleCheckState(FView->ServicesNode());
  FView->OnHide();
  EXPECT_FALSE(FView->Running()) << "left only once the listing ended";
  EXPECT_EQ(Tree().TotalCount(), 0u) << "a stopped listing leaves an empty tree";
  EXPECT_FALSE(FMain.Marquee());
  EXPECT_EQ(FMachine.Svc().StartTypeOf(L"DiagTrack"), SvcStart::Auto) << "nothing applied";
  for (const auto& probe : *RegistryPatcherList) EXPECT_NE(probe->Status(), psPatched);

  Show();  // coming back lists anew
  EXPECT_EQ(Tree().ChildCount(FView->RegistryNode()), RegistryPatcherList->size());
}

TEST_F(FrameProbesTest, ClosingTheViewDuringFixAllStopsTheRunAndTheListingItStarts) {
  Show();
  FView->btnFixClick();
  ASSERT_TRUE(FView->Running());
  FView.reset();  // the patch run's last step starts a listing: both must end first
  EXPECT_FALSE(FMain.Marquee());
  EXPECT_EQ(FMain.Thread(), nullptr) << "the busy dialog names no freed run";
}

TEST_F(FrameProbesTest, AValueOfTheWrongTypeIsNamedAndEveryOtherProbeIsListedAndFixed) {
  TRegistryPatcher* probe = Probe(0);
  const auto& patch = probe->Patchs().front();
  ASSERT_TRUE(probe->Status() == psUnpatched);  // makes its keys
  for (const TRegView view : {TRegView::Reg32, TRegView::Reg64}) {
    FMachine.Reg().PutString(LM, patch->RelativeKeyPath(), view, patch->ValueName(), L"on");
  }
  Show();
  // Listed, marked as one that could not be read, and named.
  ASSERT_TRUE(Find(probe->Name()));
  EXPECT_FALSE(Record(Find(probe->Name()))->Error.empty());
  EXPECT_EQ(Tree().CheckState(Find(probe->Name())), csMixedNormal);
  EXPECT_EQ(Tree().ChildCount(FView->RegistryNode()), RegistryPatcherList->size());
  ASSERT_EQ(FMain.Failures.size(), 1u);
  EXPECT_EQ(FMain.Failures[0].Probe, probe->Name());
  FMain.Failures.clear();
  FView->btnFixClick();
  Settle();
  EXPECT_EQ(Probe(1)->Status(), Probe(1)->IsOptional() ? psUnpatched : psPatched);
  ASSERT_FALSE(FMain.Failures.empty()) << "the listing after Fix All names it again";
  EXPECT_EQ(FMain.Failures.back().Probe, probe->Name());
}

TEST_F(FrameProbesTest, DescriptionColumnAndHintSayWhatTheProbeIs) {
  Show();
  const auto names = RegistryRuleNames();
  const auto explanation = ProbeExplanation(RegistryProbeId(names[0]));
  ASSERT_TRUE(explanation);
  PVirtualNode node = Find(Probe(0)->Name());
  std::wstring text;
  FView->Tree().OnGetText(node, 1, ttNormal, text);
  EXPECT_EQ(text, explanation->Description);

  // Hovering a row with a side effect: the optional probe's tooltip says why it is optional.
  PVirtualNode optional = Find(FirstOptional()->Name());
  FView->Tree().ScrollIntoView(optional);
  const TRect row = FView->Tree().GetDisplayRect(optional);
  SendMessageW(FView->Tree().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(300, row.Top + 5));
  EXPECT_EQ(FView->Tree().CurrentHint().rfind(L"Optional", 0), 0u)
      << std::string(FView->Tree().CurrentHint().begin(), FView->Tree().CurrentHint().end());
}

TEST_F(FrameProbesTest, HighContrastChangesOnlyTheBackgrounds) {
  LoadColors(true);
  Show();
  PVirtualNode node = Find(Probe(0)->Name());
  EXPECT_EQ(RowColor(node, FView->Tree().ClientWidth() - 3), RgbHex(0xFF4848));
  EXPECT_EQ(RowColor(FView->RegistryNode(), FView->Tree().ClientWidth() - 3), RgbHex(0xEEF2F3));
  LoadColors(false);
}

TEST_F(FrameProbesTest, ButtonsSitInTheBottomBarAtTheirPlaces) {
  Show();
  const int width = FView->ClientWidth();
  EXPECT_EQ(FView->BottomPanel().Height(), 49);
  EXPECT_EQ(FView->BottomPanel().Top(), FView->ClientHeight() - 49);
  EXPECT_EQ(FView->FixButton().Left(), width - 100 - 8);
  EXPECT_EQ(FView->RestoreButton().Left(), width - 100 - 8 - 4 - 100);
  EXPECT_EQ(FView->RefreshButton().Left(), 8);
  EXPECT_EQ(FView->FixButton().Top(), 49 / 2 - 35 / 2);
  EXPECT_EQ(FView->Tree().Top() + FView->Tree().Height(), FView->ClientHeight() - 49 - 2)
      << "the 2-px line between tree and bar";
}

}  // namespace
