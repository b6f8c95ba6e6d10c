#include "ProbeTree.h"

int CountChildNodes(const TVirtualTreeModel* AVST, PVirtualNode ANode, bool ACheckedOnly) {
  if (!AVST || !ANode) return 0;
  int count = 0;
  for (PVirtualNode child = AVST->GetFirstChild(ANode); child;
       child = AVST->GetNextSibling(child)) {
    if (!ACheckedOnly || AVST->CheckState(child) == csCheckedNormal) ++count;
  }
  return count;
}

void FixCheckBoxes(TVirtualTreeModel& AVST, std::initializer_list<PVirtualNode> ARoots) {
  for (PVirtualNode root : ARoots) {
    if (!root) continue;
    std::vector<TCheckState> children;
    for (PVirtualNode child = AVST.GetFirstChild(root); child; child = AVST.GetNextSibling(child)) {
      children.push_back(AVST.CheckState(child));
    }
    AVST.WriteCheckState(root, CombinedCheckState(children, csCheckedNormal));
  }
}

void ShowRecordedState(TVirtualTreeModel& AVST, PVirtualNode ANode) {
  const PTreeData data = AVST.GetNodeData<TTreeData>(ANode);
  if (!data) return;
  TCheckState state = data->Patched ? csUncheckedNormal : csCheckedNormal;
  if (!data->Error.empty()) state = csMixedNormal;
  AVST.WriteCheckState(ANode, state);
}

void SetRecordedState(TVirtualTreeModel& AVST, PVirtualNode ANode, const TProbeReading& AReading) {
  if (const PTreeData data = AVST.GetNodeData<TTreeData>(ANode)) {
    data->Patched = AReading.Patched();
    data->Error = AReading.State == TProbeState::Error ? AReading.Error : std::string();
    data->StillOn = AReading.StillOn;
  }
  ShowRecordedState(AVST, ANode);
}

std::vector<TApplyEntry> ApplyEntries(const TVirtualTreeModel& AVST, PVirtualNode AParent,
                                      bool AWithOptional) {
  std::vector<TApplyEntry> entries;
  for (PVirtualNode node = AVST.GetFirstChild(AParent); node; node = AVST.GetNextSibling(node)) {
    const auto* data = AVST.GetNodeData<TTreeData>(node);
    if (!data || std::holds_alternative<std::monostate>(data->Data)) continue;
    if (data->Optionnal && !AWithOptional) continue;
    entries.push_back({data->Data, data->Column1, node});
  }
  return entries;
}

TApplyOrder AllProbesOrder(const TVirtualTreeModel& AVST,
                           std::initializer_list<PVirtualNode> ARoots, TPatchMode AMode) {
  TApplyOrder order;
  order.Mode = AMode;
  order.Command = AMode == pmPatch ? "Fix All" : "Unfix All";
  order.Refresh = true;
  for (PVirtualNode root : ARoots) {
    if (!root) continue;
    for (TApplyEntry& entry : ApplyEntries(AVST, root, AMode == pmUnpatch)) {
      order.Entries.push_back(std::move(entry));
    }
  }
  return order;
}

TApplyOrder CheckBoxOrder(const TVirtualTreeModel& AVST, PVirtualNode ANode, TPatchMode AMode,
                          std::chrono::milliseconds ABusyAfter) {
  TApplyOrder order;
  order.Mode = AMode;
  order.BusyAfter = ABusyAfter;
  const auto* data = AVST.GetNodeData<TTreeData>(ANode);
  if (!data) return order;
  order.Command = ApplyRunCommand(AMode, data->Column1);
  if (AVST.GetNodeLevel(ANode) == 0) {
    order.Entries = ApplyEntries(AVST, ANode, true);
  } else if (!std::holds_alternative<std::monostate>(data->Data)) {
    order.Entries.push_back({data->Data, data->Column1, ANode});
  }
  return order;
}

TProbeRow AddListedProbe(TVirtualTreeModel& AVST, PVirtualNode ARoot, const TListedProbe& AProbe) {
  const PVirtualNode node = AVST.AddChild(ARoot);
  if (const PTreeData data = AVST.GetNodeData<TTreeData>(node)) {
    data->Column1 = AProbe.Name;
    data->Column2 = AProbe.Description;
    data->Data = AProbe.Probe;
    data->Id = AProbe.Id;
    data->Optionnal = AProbe.Optional;
  }
  return node;
}
