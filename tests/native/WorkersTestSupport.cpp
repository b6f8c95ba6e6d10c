#include "WorkersTestSupport.h"

#include "platform/TextConvert.h"
#include "probes/Translation.h"
#include "workers/UndoChangesThread.h"
#include "workers/UntEnumProbesThread.h"

TFakeShell::TFakeShell() {
  Tree.OnNewNodeData = [] { return std::any(TTreeData{}); };
  Tree.OnInitNode = [this](PVirtualNode node) {
    OnGui();
    Tree.SetCheckType(node, ctTriStateCheckBox);
    if (Tree.GetNodeLevel(node) == 1 && OnProbeAdded) OnProbeAdded(++FProbesAdded);
  };
  Tree.OnChecked = [this](PVirtualNode) { ++CheckEvents; };
  Tree.OnChange = [this] {
    OnGui();
    if (OnTreeChange) OnTreeChange();
  };
  CreateRootNodes();
}

TFakeShell::~TFakeShell() {
  // The tree outlives the handlers' captures; it must not call them while it goes.
  Tree.OnChange = nullptr;
  Tree.OnInitNode = nullptr;
  Tree.OnChecked = nullptr;
}

void TFakeShell::OnGui() {
  if (std::this_thread::get_id() != FGuiThread) ++CallsOffGuiThread;
}

void TFakeShell::SetMarquee(bool AValue) {
  OnGui();
  FMarquee = AValue;
  MarqueeSeen = AValue;
  Log.push_back(AValue ? "Marquee on" : "Marquee off");
}

void TFakeShell::ShowProbeFailures(const TProbeFailures& AFailures) {
  OnGui();
  Log.push_back("ShowProbeFailures");
  Failures.insert(Failures.end(), AFailures.begin(), AFailures.end());
}

void TFakeShell::ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) {
  OnGui();
  Log.push_back("ShowRestorePointOutcome");
  Outcomes.push_back(AOutcome);
}

bool TFakeShell::ConfirmUndo(const TUndoPreview& APreview) {
  OnGui();
  Log.push_back("ConfirmUndo");
  UndoQuestions.push_back(APreview.Result);
  return AgreeToUndo;
}

void TFakeShell::ShowUndoOutcome(const TUndoResult& AResult) {
  OnGui();
  Log.push_back("ShowUndoOutcome");
  UndoOutcomes.push_back(AResult);
}

void TFakeShell::SetThread(TThread* AThread) {
  OnGui();
  FThread = AThread;
  Log.push_back("Thread");
}

void TFakeShell::BeginListing() {
  OnGui();
  Tree.BeginUpdate();
}

TProbeRow TFakeShell::AddProbe(const TListedProbe& AProbe) {
  OnGui();
  PVirtualNode root = FRegistryNode;
  if (AProbe.Group == TProbeGroup::TaskScheduler) root = FTaskSchedulerNode;
  if (AProbe.Group == TProbeGroup::Services) root = FServicesNode;
  return AddListedProbe(Tree, root, AProbe);
}

void TFakeShell::EndListing() {
  OnGui();
  Log.push_back(Tree.Updating() ? "EndListing (updating)" : "EndListing");
  ::FixCheckBoxes(Tree, {FRegistryNode, FTaskSchedulerNode, FServicesNode});
  Tree.FullExpand();
  Tree.EndUpdate();
}

void TFakeShell::ClearProbes() {
  OnGui();
  Tree.Clear();
  FRegistryNode = FTaskSchedulerNode = FServicesNode = nullptr;
}

void TFakeShell::RefreshProbes() {
  OnGui();
  Log.push_back(Marquee() ? "RefreshProbes (busy)" : "RefreshProbes");
  if (OnRefresh) OnRefresh();
}

void TFakeShell::RepaintTree() {
  OnGui();
  Log.push_back(Tree.Updating() ? "RepaintTree (updating)" : "RepaintTree");
}

void TFakeShell::ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) {
  OnGui();
  SetRecordedState(Tree, NodeOfRow(ARow), AReading);
}

void TFakeShell::ApplyEnded() {
  OnGui();
  Log.push_back("ApplyEnded");
  for (PVirtualNode root : {FRegistryNode, FTaskSchedulerNode, FServicesNode}) {
    for (PVirtualNode node = Tree.GetFirstChild(root); node; node = Tree.GetNextSibling(node)) {
      ShowRecordedState(Tree, node);
    }
  }
  ::FixCheckBoxes(Tree, {FRegistryNode, FTaskSchedulerNode, FServicesNode});
}

void TFakeShell::CreateRootNodes() {
  Tree.Clear();
  FProbesAdded = 0;
  const auto root = [&](const wchar_t* caption, int32_t image) {
    PVirtualNode node = Tree.AddChild(nullptr);
    PTreeData data = Record(node);
    data->Column1 = Translation::_(caption);
    data->ImageIndex = image;
    return node;
  };
  FRegistryNode = root(L"Microsoft Windows Registry", 0);
  FTaskSchedulerNode = root(L"Microsoft Task Scheduler", 1);
  FServicesNode = root(L"Microsoft Services", 2);
}

namespace {

std::string KindOf(const TProbeRef& probe) {
  switch (probe.index()) {
    case 1:
      return "registry";
    case 2:
      return "task";
    case 3:
      return "service";
    default:
      return "none";
  }
}

std::string CheckOf(TCheckState state) {
  switch (state) {
    case csCheckedNormal:
      return "checked";
    case csMixedNormal:
      return "mixed";
    default:
      return "unchecked";
  }
}

}  // namespace

std::vector<std::string> TFakeShell::Rows() const {
  std::vector<std::string> rows;
  for (PVirtualNode node = Tree.GetFirst(); node; node = Tree.GetNext(node)) {
    const TTreeData* data = Tree.GetNodeData<TTreeData>(node);
    std::string row = std::to_string(Tree.GetNodeLevel(node)) + " " + ToUtf8(data->Column1) +
                      " | " + ToUtf8(data->Column2) + " | " + std::to_string(data->ImageIndex) +
                      (data->Patched ? " patched" : "") + (data->Optionnal ? " optional" : "") +
                      (data->Error.empty() ? "" : " error") + " " + KindOf(data->Data) + " " +
                      CheckOf(Tree.CheckState(node));
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> TFakeShell::ChildNames(PVirtualNode ARoot) const {
  std::vector<std::string> names;
  for (PVirtualNode node = Tree.GetFirstChild(ARoot); node; node = Tree.GetNextSibling(node)) {
    names.push_back(ToUtf8(Tree.GetNodeData<TTreeData>(node)->Column1));
  }
  return names;
}

PVirtualNode TFakeShell::Find(const std::wstring& AName) const {
  for (PVirtualNode node = Tree.GetFirst(); node; node = Tree.GetNext(node)) {
    if (Tree.GetNodeLevel(node) == 1 && Tree.GetNodeData<TTreeData>(node)->Column1 == AName) {
      return node;
    }
  }
  return nullptr;
}

void Workers::Enumerate() {
  TEnumProbes enumeration(true, FShell, FQueue);
  Run(enumeration);
  FShell.Log.clear();
}
