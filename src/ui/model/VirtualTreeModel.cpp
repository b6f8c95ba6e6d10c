#include "VirtualTreeModel.h"

TCheckState CombinedCheckState(const std::vector<TCheckState>& children, TCheckState current) {
  if (children.empty()) return current;
  size_t checked = 0;
  bool partial = false;
  for (const TCheckState state : children) {
    if (state == csCheckedNormal) ++checked;
    if (state == csMixedNormal) partial = true;
  }
  if (checked == children.size()) return csCheckedNormal;
  return checked > 0 || partial ? csMixedNormal : csUncheckedNormal;
}

TVirtualTreeModel::~TVirtualTreeModel() {
  // Owners of the records hear of every node, also when the tree goes away with its window; a
  // tree that goes away asks for no repaint.
  OnChange = nullptr;
  Clear();
}

PVirtualNode TVirtualTreeModel::AddChild(PVirtualNode parent) {
  auto& siblings = parent ? parent->Children : FRoots;
  auto node = std::make_unique<TVirtualNode>();
  node->Parent = parent;
  node->Index = siblings.size();
  if (OnNewNodeData) node->Data = OnNewNodeData();
  PVirtualNode added = node.get();
  siblings.push_back(std::move(node));
  if (OnInitNode) OnInitNode(added);
  Changed();
  return added;
}

void TVirtualTreeModel::FreeChildren(std::vector<std::unique_ptr<TVirtualNode>>& nodes) {
  for (auto& node : nodes) {
    FreeChildren(node->Children);
    if (OnFreeNode) OnFreeNode(node.get());
  }
  nodes.clear();
}

void TVirtualTreeModel::Clear() {
  FFocused = nullptr;
  if (FRoots.empty()) return;
  ++FClearCount;
  FreeChildren(FRoots);
  Changed();
}

const std::vector<std::unique_ptr<TVirtualNode>>& TVirtualTreeModel::SiblingsOf(
    PVirtualNode node) const {
  return node->Parent ? node->Parent->Children : FRoots;
}

PVirtualNode TVirtualTreeModel::GetFirst() const {
  return FRoots.empty() ? nullptr : FRoots.front().get();
}

PVirtualNode TVirtualTreeModel::GetFirstChild(PVirtualNode node) const {
  return node && !node->Children.empty() ? node->Children.front().get() : nullptr;
}

PVirtualNode TVirtualTreeModel::GetNextSibling(PVirtualNode node) const {
  if (!node) return nullptr;
  const auto& siblings = SiblingsOf(node);
  return node->Index + 1 < siblings.size() ? siblings[node->Index + 1].get() : nullptr;
}

PVirtualNode TVirtualTreeModel::GetNext(PVirtualNode node) const {
  if (!node) return nullptr;
  if (PVirtualNode child = GetFirstChild(node)) return child;
  for (PVirtualNode up = node; up; up = up->Parent) {
    if (PVirtualNode sibling = GetNextSibling(up)) return sibling;
  }
  return nullptr;
}

PVirtualNode TVirtualTreeModel::GetNextVisible(PVirtualNode node) const {
  if (!node) return nullptr;
  if (node->Expanded && !node->Children.empty()) return node->Children.front().get();
  for (PVirtualNode up = node; up; up = up->Parent) {
    if (PVirtualNode sibling = GetNextSibling(up)) return sibling;
  }
  return nullptr;
}

size_t TVirtualTreeModel::VisibleCount() const {
  size_t count = 0;
  for (PVirtualNode node = GetFirstVisible(); node; node = GetNextVisible(node)) ++count;
  return count;
}

int TVirtualTreeModel::GetNodeLevel(PVirtualNode node) const {
  int level = -1;
  for (; node; node = node->Parent) ++level;
  return level;
}

size_t TVirtualTreeModel::ChildCount(PVirtualNode node) const {
  return node ? node->Children.size() : FRoots.size();
}

size_t TVirtualTreeModel::TotalCount() const {
  size_t count = 0;
  for (PVirtualNode node = GetFirst(); node; node = GetNext(node)) ++count;
  return count;
}

void TVirtualTreeModel::SetExpanded(PVirtualNode node, bool value) {
  if (!node || node->Expanded == value) return;
  node->Expanded = value;
  Changed();
}

void TVirtualTreeModel::FullExpand(PVirtualNode node) {
  PVirtualNode stop = node ? GetNextSibling(node) : nullptr;
  for (PVirtualNode up = node; up && !stop; up = up->Parent) stop = GetNextSibling(up);
  bool any = false;
  for (PVirtualNode walk = node ? node : GetFirst(); walk && walk != stop; walk = GetNext(walk)) {
    if (!walk->Children.empty() && !walk->Expanded) {
      walk->Expanded = true;
      any = true;
    }
  }
  if (any) Changed();
}

void TVirtualTreeModel::BeginUpdate() { ++FUpdateCount; }

void TVirtualTreeModel::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedWhileUpdating) {
    FChangedWhileUpdating = false;
    if (OnChange) OnChange();
  }
}

void TVirtualTreeModel::Changed() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
  } else if (OnChange) {
    OnChange();
  }
}

void TVirtualTreeModel::SetCheckType(PVirtualNode node, TCheckType value) {
  if (node) node->CheckType = value;
}

bool TVirtualTreeModel::PropagateDown(PVirtualNode node, TCheckState value) {
  if (node->CheckType != ctTriStateCheckBox) return true;
  const unsigned clears = FClearCount;
  // By index: a handler may add children, which moves the vector.
  for (size_t i = 0; i < node->Children.size(); ++i) {
    PVirtualNode child = node->Children[i].get();
    if (child->CheckType == ctNone) continue;
    const bool changed = child->CheckState != value;
    child->CheckState = value;
    if (!PropagateDown(child, value)) return false;
    if (changed && OnChecked) OnChecked(child);
    if (FClearCount != clears) return false;
  }
  return true;
}

void TVirtualTreeModel::RecomputeParents(PVirtualNode node) {
  for (PVirtualNode parent = node->Parent; parent && parent->CheckType == ctTriStateCheckBox;
       parent = parent->Parent) {
    std::vector<TCheckState> states;
    for (const auto& child : parent->Children) {
      if (child->CheckType != ctNone) states.push_back(child->CheckState);
    }
    parent->CheckState = CombinedCheckState(states, parent->CheckState);
  }
}

void TVirtualTreeModel::SetCheckState(PVirtualNode node, TCheckState value) {
  if (!node || node->CheckType == ctNone || node->CheckState == value) return;
  node->CheckState = value;
  const unsigned clears = FClearCount;
  bool whole = false;
  {
    // Also when a handler raises.
    struct TDepth {
      int& Depth;
      explicit TDepth(int& depth) : Depth(++depth) {}
      ~TDepth() { --Depth; }
    } depth(FCascadeDepth);
    whole = PropagateDown(node, value);
  }
  if (!whole) return;
  if (OnChecked) OnChecked(node);
  if (FClearCount != clears) return;
  RecomputeParents(node);
  Changed();
}

void TVirtualTreeModel::ToggleCheckState(PVirtualNode node) {
  SetCheckState(node, CheckState(node) == csCheckedNormal ? csUncheckedNormal : csCheckedNormal);
}

void TVirtualTreeModel::WriteCheckState(PVirtualNode node, TCheckState value) {
  if (!node || node->CheckState == value) return;
  node->CheckState = value;
  Changed();
}

void TVirtualTreeModel::SetFocusedNode(PVirtualNode node) {
  if (node == FFocused) return;
  if (FFocused) FFocused->Selected = false;
  FFocused = node;
  if (node) node->Selected = true;
  Changed();
}
