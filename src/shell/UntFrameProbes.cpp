#include "shell/UntFrameProbes.h"

#include <set>

#include "kit/KyButton2.h"
#include "kit/KyCommon.h"
#include "kit/KyPanel2.h"
#include "kit/model/KyScale.h"
#include "platform/Platform.h"
#include "platform/TimingLog.h"
#include "platform/Translation.h"
#include "probes/ProbeHonour.h"
#include "shell/Pictures.h"
#include "shell/ProgramLook.h"
#include "shell/ProgramPictures.h"
#include "shell/UntColors.h"
#include "shell/UntCorvaneLib.h"
#include "shell/UntVSTUtils.h"
#include "shell/model/ProbeRows.h"
#include "ui/ImageList.h"
#include "ui/StdControls.h"
#include "workers/UntEnumProbesThread.h"
#include "workers/UntPatchUnpatchThread.h"

using Translation::_;
using Translation::N_;

namespace {

bool IsRunning(const TThread* AThread) { return AThread && !AThread->Finished(); }

// The button bar and its buttons, at 96 dpi.
constexpr int BarHeight = 49;
constexpr int ButtonHeight = 35;

TProbePalette CurrentPalette() {
  return {UnpatchedColor, PatchedColor, OptionalColor, OptionalBorderColor};
}

}  // namespace

TFrameProbes::TFrameProbes(TWinControl* AParent, IMainWindow& AMainWindow, TImageList& AImages)
    : TFrame(AParent),
      FMainWindow(AMainWindow),
      // Bottom-aligned controls stack upwards in creation order: the bar, then the line above it.
      FPBottom(Own<TKyPanel2>()),
      FBtnRefresh(FPBottom.Own<TKyButton2>()),
      FBtnRestore(FPBottom.Own<TKyButton2>()),
      FBtnFix(FPBottom.Own<TKyButton2>()),
      FShapeBottom(Own<TShape>()),
      FUserLine(Own<TLabel>()),
      FTree(Own<TVirtualStringTree>()) {
  SetAlign(alClient);
  SetColor(clWhite);
  SetDoubleBuffered(true);

  FPBottom.SetAlign(alBottom);
  FPBottom.SetHeight(kit::KyScale(BarHeight));
  KyPanel2Classes::TKyLookAndFeel bottom = FPBottom.LookAndFeel();
  bottom.BackgroundColor = clWhite;
  FPBottom.SetLookAndFeel(bottom);
  StyleButton(FBtnRefresh, N_(L"Refresh").data(), picButtonRefresh, Look::FacePressed, 4);
  StyleButton(FBtnRestore, N_(L"Unfix All").data(), picButtonUnfix, Look::FacePressed, 4);
  StyleButton(FBtnFix, N_(L"Fix All").data(), picButtonFix, Look::FaceHover, 2);
  FBtnRefresh.OnClick = [this] { btnRefreshClick(); };
  FBtnRestore.OnClick = [this] { btnRestoreClick(); };
  FBtnFix.OnClick = [this] { btnFixClick(); };

  // A 2-px line: outline and fill of the same colour.
  FShapeBottom.SetAlign(alBottom);
  FShapeBottom.SetHeight(kit::KyScale(2));
  FShapeBottom.Pen().Color = Look::Line;
  FShapeBottom.Brush().Color = Look::Line;

  // Above the tree; filled in when the view shows (ShowUserLine).
  FUserLine.SetAlign(alTop);
  FUserLine.SetAutoSize(false);
  FUserLine.SetHeight(kit::KyScale(24));
  FUserLine.SetLayout(tlCenter);
  FUserLine.SetTransparent(false);
  FUserLine.SetColor(clWhite);
  FUserLine.SetVisible(false);
  Look::SetFontLook(FUserLine.Font(), Look::BodyText);

  TVirtualStringTree& vst = FTree;
  vst.SetAlign(alClient);
  TVTHeader& header = vst.Header();
  header.AddColumn(_(L"Display Name"), kit::KyScale(200));
  header.AddColumn(_(L"Description"), kit::KyScale(220));
  header.SetHeight(40);
  header.SetMinHeight(40);
  header.SetBackground(clWhite);
  header.SetOptions(hoColumnResize | hoDblClickResize | hoOwnerDraw | hoShowImages | hoVisible);
  Look::SetFontLook(header.Font(), {Look::Semibold, 13, Look::TextLight});
  vst.SetDefaultNodeHeight(26);
  vst.SetImages(&AImages);
  vst.DefaultText.clear();
  TVTOptions& options = vst.TreeOptions();
  options.AutoOptions = toAutoDropExpand | toAutoScrollOnExpand | toAutoSort | toAutoSpanColumns |
                        toAutoTristateTracking | toAutoDeleteMovedNodes | toAutoChangeScale;
  options.MiscOptions = toCheckSupport | toFullRepaintOnResize | toInitOnSave | toToggleOnDblClick |
                        toWheelPanning | toVariableNodeHeight | toNodeHeightResize;
  options.PaintOptions = toHideFocusRect | toShowButtons | toShowDropmark | toShowRoot |
                         toShowTreeLines | toThemeAware | toUseBlendedImages | toUseExplorerTheme |
                         toFullVertGridLines;
  options.SelectionOptions = toFullRowSelect | toRightClickSelect;
  TVTColors& colors = vst.Colors();
  colors.SelectionColor = Look::TreeSelection;
  colors.UnfocusedColor = Look::TreeSelection;
  colors.DropMarkColor = Look::TreeSelection;
  colors.DropTargetColor = Look::TreeSelection;
  colors.DisabledColor = clWhite;
  colors.TreeLineColor = Look::TreeLines;
  vst.Font().SetHeight(13);
  vst.Font().SetName(Look::Regular);
  vst.Font().SetColor(Look::TextTree);
  vst.Font().SetQuality(fqClearType);

  vst.OnGetNodeDataSize = [this] { return VSTGetNodeDataSize(); };
  vst.OnInitNode = [this](PVirtualNode node) { VSTInitNode(node); };
  vst.OnFreeNode = [this](PVirtualNode node) { VSTFreeNode(node); };
  vst.OnGetText = [this](PVirtualNode node, TColumnIndex column, TVSTTextType, std::wstring& text) {
    VSTGetText(node, column, text);
  };
  vst.OnGetHint = [this](PVirtualNode node, TColumnIndex column, std::wstring& text) {
    VSTGetHint(node, column, text);
  };
  vst.OnGetImageIndex = [this](PVirtualNode node, TVTImageKind kind, TColumnIndex column, bool&,
                               int& index) { VSTGetImageIndex(node, kind, column, index); };
  vst.OnPaintText = [this](TCanvas& canvas, PVirtualNode node, TColumnIndex column, TVSTTextType) {
    VSTPaintText(canvas, node, column);
  };
  vst.OnBeforeCellPaint = [this](TCanvas& canvas, PVirtualNode node, TColumnIndex,
                                 const TRect& cell) { VSTBeforeCellPaint(canvas, node, cell); };
  vst.OnChange = [this](PVirtualNode) { VSTChange(); };
  vst.OnFocusChanged = [this](PVirtualNode, TColumnIndex) { VSTFocusChanged(); };
  header.OnHeaderDrawQueryElements = [this](THeaderPaintInfo&, THeaderPaintElements& elements) {
    VSTHeaderDrawQueryElements(elements);
  };
  header.OnAdvancedHeaderDraw = [](THeaderPaintInfo& info, THeaderPaintElements elements) {
    DrawHeaderBackground(info, elements);
  };
  vst.OnChecked = [this](PVirtualNode node) { VSTChecked(node); };
  vst.OptionsChanged();

  ApplyTreeStyle(&vst);
  // The view is white; the styling's tree colour is meant for other trees.
  vst.SetColor(clWhite);
  CreateRootNodes();
}

TFrameProbes::~TFrameProbes() {
  // The workers' last steps reach this view: they end while it is whole.
  StopWorkers();
  FTree.OnChecked = nullptr;
  FTree.OnFreeNode = nullptr;
  FTree.OnChange = nullptr;
  FTree.OnFocusChanged = nullptr;
}

template <typename T>
void TFrameProbes::Release(std::unique_ptr<T>& AThread) {
  if (!AThread) return;
  IBusyDialog& busy = FMainWindow.BusyDialog();
  if (busy.Thread() == AThread.get()) busy.SetThread(nullptr);
  AThread.reset();
}

void TFrameProbes::StyleButton(TKyButton2& AButton, const wchar_t* ACaption,
                               const TPictureResource& AGlyph, TColor APressed, int ABadgeBorder) {
  using namespace KyButton2Classes;
  AButton.SetBounds(0, 0, kit::KyScale(100), kit::KyScale(ButtonHeight));
  AButton.SetCaption(_(ACaption));
  AButton.SetColor(clWhite);
  AButton.SetTransparent(false);
  Look::SetBarButtonLook(AButton, APressed);
  Look::FitBarButtonWidth(AButton);
  TKyLookAndFeel look = AButton.LookAndFeel();
  look.Glyph.Mode = gmGlyph;
  look.Glyph.Fill = false;
  look.BorderBadge.Width = ABadgeBorder;
  AButton.SetLookAndFeel(look);
  ShowGlyph(AButton, AGlyph);
}

TVirtualTreeModel& TFrameProbes::VST() { return FTree.Model(); }

void TFrameProbes::CreateRootNodes() {
  FRegistryNode = nullptr;
  FTaskSchedulerNode = nullptr;
  FServiceNode = nullptr;
  TVirtualTreeModel& tree = VST();
  const auto addRoot = [&tree](const wchar_t* caption, int32_t image) {
    PVirtualNode node = tree.AddChild(nullptr);
    if (const PTreeData data = tree.GetNodeData<TTreeData>(node)) {
      data->Column1 = _(caption);
      data->ImageIndex = image;
    }
    return node;
  };
  FRegistryNode = addRoot(N_(L"Microsoft Windows Registry").data(), 0);
  FTaskSchedulerNode = addRoot(N_(L"Microsoft Task Scheduler").data(), 1);
  FServiceNode = addRoot(N_(L"Microsoft Services").data(), 2);
  FTree.Invalidate();
}

bool TFrameProbes::Running() const {
  return IsRunning(FEnumProbes.get()) || IsRunning(FPatchUnpatch.get()) ||
         IsRunning(FApplyRun.get());
}

void TFrameProbes::RefreshProbes() {
  // Never two listings at once, and never a check box's apply over a cleared tree: both hold
  // rows from one step to the next. (Fix All's run calls this from its own last step.)
  TerminateAndWait(FApplyRun.get());
  TerminateAndWait(FEnumProbes.get());
  Release(FApplyRun);
  Release(FEnumProbes);
  VST().Clear();
  CreateRootNodes();
  FEnumProbes = std::make_unique<TEnumProbes>(true, *this);
  FEnumProbes->SetOfferDrift(!FDriftLookedFor);
  FEnumProbes->SetCreateMissing(FCreateMissing);
  FDriftLookedFor = true;
  FEnumProbes->SetPriority(tpHighest);
  FEnumProbes->Start();
}

void TFrameProbes::OnShow() {
  ShowUserLine();
  RefreshProbes();
  UpdateLayout();
}

void TFrameProbes::ShowUserLine() {
  IPlatform& platform = CurrentPlatform();
  const TSessionUsers users = platform.SessionUsers();
  const std::wstring target = InteractiveUserHive(users);
  IUserProfiles* profiles = platform.UserProfiles();
  const std::wstring line = PerUserSettingsLine(
      users, profiles && !target.empty() ? profiles->AccountName(target) : std::wstring());
  // A blank before the text keeps it off the view's edge, as the tree's rows are.
  FUserLine.SetCaption(L"  " + line);
  FUserLine.SetVisible(!line.empty());
}

void TFrameProbes::OnHide() {
  TerminateAndWait(FEnumProbes.get());
  Release(FEnumProbes);
}

void TFrameProbes::StopWorkers() {
  // The patch run first: its last step starts a listing.
  TerminateAndWait(FPatchUnpatch.get());
  TerminateAndWait(FApplyRun.get());
  TerminateAndWait(FEnumProbes.get());
  Release(FPatchUnpatch);
  Release(FApplyRun);
  Release(FEnumProbes);
}

void TFrameProbes::FixCheckBoxes() {
  ::FixCheckBoxes(VST(), {FRegistryNode, FTaskSchedulerNode, FServiceNode});
}

void TFrameProbes::RepaintTree() { FTree.Invalidate(); }

void TFrameProbes::BeginListing() { VST().BeginUpdate(); }

TProbeRow TFrameProbes::AddProbe(const TListedProbe& AProbe) {
  PVirtualNode root = FRegistryNode;
  if (AProbe.Group == TProbeGroup::TaskScheduler) root = FTaskSchedulerNode;
  if (AProbe.Group == TProbeGroup::Services) root = FServiceNode;
  return AddListedProbe(VST(), root, AProbe);
}

void TFrameProbes::EndListing() {
  FixCheckBoxes();
  VST().FullExpand();
  VST().EndUpdate();
}

void TFrameProbes::ClearProbes() {
  // The roots go too: the next listing makes them again.
  VST().Clear();
  FRegistryNode = nullptr;
  FTaskSchedulerNode = nullptr;
  FServiceNode = nullptr;
}

void TFrameProbes::ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) {
  SetRecordedState(VST(), NodeOfRow(ARow), AReading);
  FTree.Invalidate();
}

void TFrameProbes::ApplyEnded() {
  // Rows a stop left unapplied still wear the mark the click gave them.
  TVirtualTreeModel& tree = VST();
  for (PVirtualNode root : {FRegistryNode, FTaskSchedulerNode, FServiceNode}) {
    for (PVirtualNode node = root ? tree.GetFirstChild(root) : nullptr; node;
         node = tree.GetNextSibling(node)) {
      ::ShowRecordedState(tree, node);
    }
  }
  FixCheckBoxes();
  FTree.Invalidate();
}

void TFrameProbes::OfferDriftFix(const TDriftOffer& AOffer) {
  if (!MainWindow().ConfirmDriftFix(AOffer)) return;
  TApplyOrder order;
  order.Mode = pmPatch;
  order.Command = "Fix again";
  order.Refresh = true;
  for (const auto& probe : AOffer.Probes)
    order.Entries.push_back({probe.Probe, probe.Name, probe.Row});
  order.OnlyValues = [values = std::set<std::wstring>(AOffer.Values.begin(), AOffer.Values.end())](
                         const TJournalChange& AValue) {
    return values.count(JournalSubject(AValue)) != 0;
  };
  StartApply(FPatchUnpatch, std::move(order));
}

void TFrameProbes::StartApply(std::unique_ptr<TPatchUnpatch>& AThread, TApplyOrder AOrder) {
  Release(AThread);
  AThread = std::make_unique<TPatchUnpatch>(true, *this, std::move(AOrder));
  AThread->SetPriority(tpHighest);
  AThread->Start();
}

void TFrameProbes::UpdateLayout() {
  // Centred in the bar at 96 dpi, then scaled: the same whether the view was made at this
  // scale or came to it from another.
  const TDpiScale scale = ProgramScale();
  const int top96 = BarHeight / 2 - ButtonHeight / 2;
  const int top = scale.Scale(top96), height = scale.Size(top96, ButtonHeight);
  const int margin = kit::KyScale(8), gap = kit::KyScale(4);
  FBtnFix.SetBounds(ClientWidth() - FBtnFix.Width() - margin, top, FBtnFix.Width(), height);
  FBtnRestore.SetBounds(FBtnFix.Left() - gap - FBtnRestore.Width(), top, FBtnRestore.Width(),
                        height);
  FBtnRefresh.SetBounds(margin, top, FBtnRefresh.Width(), height);
}

void TFrameProbes::Resize() {
  TFrame::Resize();
  UpdateLayout();
}

void TFrameProbes::StartPatchUnpatch(TPatchMode AMode) {
  if (Running()) return;
  TApplyOrder order =
      AllProbesOrder(VST(), {FRegistryNode, FTaskSchedulerNode, FServiceNode}, AMode);
  StartApply(FPatchUnpatch, std::move(order));
}

void TFrameProbes::btnFixClick() { StartPatchUnpatch(pmPatch); }

void TFrameProbes::btnRestoreClick() { StartPatchUnpatch(pmUnpatch); }

void TFrameProbes::btnRefreshClick() {
  TimingLog::Mark("refresh-click");
  if (Running()) return;
  RefreshProbes();
}

std::any TFrameProbes::VSTGetNodeDataSize() { return TTreeData{}; }

void TFrameProbes::VSTInitNode(PVirtualNode ANode) {
  VST().SetCheckType(ANode, ctTriStateCheckBox);
}

void TFrameProbes::VSTFreeNode(PVirtualNode ANode) {
  // The probe belongs to the catalogue; only the texts are the node's.
  if (const PTreeData data = VST().GetNodeData<TTreeData>(ANode)) {
    data->Column1.clear();
    data->Column2.clear();
    data->Data = std::monostate{};
  }
}

void TFrameProbes::VSTGetText(PVirtualNode ANode, TColumnIndex AColumn, std::wstring& AText) {
  const PTreeData data = VST().GetNodeData<TTreeData>(ANode);
  if (!data) return;
  if (AColumn == 0) {
    AText = data->Column1;
  } else if (AColumn == 1) {
    ReadServiceDescription(*data);
    AText = ProbeRowTexts(*data).Description;
  }
}

void TFrameProbes::VSTGetHint(PVirtualNode ANode, TColumnIndex, std::wstring& AText) {
  if (const PTreeData data = VST().GetNodeData<TTreeData>(ANode)) {
    ReadServiceDescription(*data);
    AText = WithHonourTip(ProbeRowTexts(*data).Hint, data->Id);
  }
}

void TFrameProbes::VSTGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn,
                                    int& AIndex) {
  if (AColumn != 0 || (AKind != ikNormal && AKind != ikSelected)) return;
  if (VST().GetNodeLevel(ANode) != 0) return;
  if (const PTreeData data = VST().GetNodeData<TTreeData>(ANode)) AIndex = data->ImageIndex;
}

void TFrameProbes::VSTPaintText(TCanvas& ACanvas, PVirtualNode ANode, TColumnIndex AColumn) {
  const PTreeData data = VST().GetNodeData<TTreeData>(ANode);
  if (!data) return;
  const bool root = VST().GetNodeLevel(ANode) == 0;
  ACanvas.Font.SetColor(ProbeTextColor(*data, root, VST().Selected(ANode), AColumn));
}

void TFrameProbes::VSTBeforeCellPaint(TCanvas& ACanvas, PVirtualNode ANode,
                                      const TRect& ACellRect) {
  const PTreeData data = VST().GetNodeData<TTreeData>(ANode);
  if (!data) return;
  const TProbeCellLook look =
      ProbeCellLook(*data, VST().GetNodeLevel(ANode) == 0, CurrentPalette());
  TRect cell = ACellRect;
  if (look.Mark != clNone) {
    ACanvas.Brush = {look.Mark, bsSolid};
    ACanvas.FillRect(cell);
    cell.Left += kit::KyScale(look.MarkWidth);
  }
  if (look.Fill != clNone) {
    ACanvas.Brush = {look.Fill, bsSolid};
    ACanvas.FillRect(cell);
  }
}

void TFrameProbes::VSTChange() { FTree.Invalidate(); }

void TFrameProbes::VSTFocusChanged() { FTree.Invalidate(); }

void TFrameProbes::VSTHeaderDrawQueryElements(THeaderPaintElements& AElements) {
  AElements = hpeBackground;
}

void TFrameProbes::VSTChecked(PVirtualNode ANode) {
  TVirtualTreeModel& tree = VST();
  // A root's children are applied by the run its own event starts.
  if (tree.Cascading()) return;
  const PTreeData data = tree.GetNodeData<TTreeData>(ANode);
  if (!data) return;
  const TPatchMode mode = tree.CheckState(ANode) != csCheckedNormal ? pmPatch : pmUnpatch;
  const bool root = tree.GetNodeLevel(ANode) == 0;
  // Each row shows its new state once the system holds it, not before; and one run at a time.
  for (PVirtualNode child = root ? tree.GetFirstChild(ANode) : nullptr; child;
       child = tree.GetNextSibling(child)) {
    ::ShowRecordedState(tree, child);
  }
  if (!root) ::ShowRecordedState(tree, ANode);
  FixCheckBoxes();
  if (Running()) return;
  TApplyOrder order = CheckBoxOrder(tree, ANode, mode, BusyAfter);
  if (order.Entries.empty()) return;
  StartApply(FApplyRun, std::move(order));
}
