// The model behind the virtual string tree: nodes with a record each, expansion, update mode and
// tri-state check boxes. Portable, so that the workers and their tests can drive it without a
// window; the control paints it and turns clicks into the same calls.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

enum TCheckType : uint8_t { ctNone, ctCheckBox, ctTriStateCheckBox };
enum TCheckState : uint8_t { csUncheckedNormal, csCheckedNormal, csMixedNormal };

// A parent's state from its children's: checked when all are, mixed when any is checked or
// mixed, unchecked when none is. No children leaves the parent as it is.
TCheckState CombinedCheckState(const std::vector<TCheckState>& children, TCheckState current);

struct TVirtualNode {
  TVirtualNode* Parent = nullptr;
  size_t Index = 0;  // among its siblings
  std::vector<std::unique_ptr<TVirtualNode>> Children;
  std::any Data;
  TCheckType CheckType = ctNone;
  TCheckState CheckState = csUncheckedNormal;
  bool Expanded = false;
  bool Selected = false;
};
using PVirtualNode = TVirtualNode*;

class TVirtualTreeModel {
 public:
  TVirtualTreeModel() = default;
  TVirtualTreeModel(const TVirtualTreeModel&) = delete;
  TVirtualTreeModel& operator=(const TVirtualTreeModel&) = delete;
  ~TVirtualTreeModel();

  // Makes the record of every new node (the tree's "node data size"); empty records otherwise.
  std::function<std::any()> OnNewNodeData;
  std::function<void(PVirtualNode)> OnInitNode;
  std::function<void(PVirtualNode)> OnFreeNode;
  // After a node's check state changed through SetCheckState (a click, a key, or propagation).
  std::function<void(PVirtualNode)> OnChecked;
  // The structure, an expansion, a check or the selection changed; held back in update mode.
  std::function<void()> OnChange;

  // Adds a node at the end of parent's children; a null parent adds a top-level node.
  PVirtualNode AddChild(PVirtualNode parent);
  // Deletes every node, children before their parent, each with OnFreeNode. Called from a
  // check handler while a check passes down, it ends that cascade: no freed node is visited.
  void Clear();

  template <typename T>
  T* GetNodeData(PVirtualNode node) const {
    return node ? std::any_cast<T>(&node->Data) : nullptr;
  }

  PVirtualNode GetFirst() const;
  // The node after this one in tree order (pre-order, children before next siblings).
  PVirtualNode GetNext(PVirtualNode node) const;
  PVirtualNode GetFirstChild(PVirtualNode node) const;
  PVirtualNode GetNextSibling(PVirtualNode node) const;
  PVirtualNode NodeParent(PVirtualNode node) const { return node ? node->Parent : nullptr; }
  // Top-level nodes are level 0.
  int GetNodeLevel(PVirtualNode node) const;
  size_t ChildCount(PVirtualNode node) const;
  size_t RootNodeCount() const { return FRoots.size(); }
  size_t TotalCount() const;

  // Nodes shown, in order: the top level and the children of expanded nodes.
  PVirtualNode GetFirstVisible() const { return GetFirst(); }
  PVirtualNode GetNextVisible(PVirtualNode node) const;
  size_t VisibleCount() const;

  bool Expanded(PVirtualNode node) const { return node && node->Expanded; }
  void SetExpanded(PVirtualNode node, bool value);
  // Expands the node and everything below it; every node when none is given.
  void FullExpand(PVirtualNode node = nullptr);

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  TCheckType CheckType(PVirtualNode node) const { return node ? node->CheckType : ctNone; }
  void SetCheckType(PVirtualNode node, TCheckType value);
  TCheckState CheckState(PVirtualNode node) const {
    return node ? node->CheckState : csUncheckedNormal;
  }
  // A user's change: tri-state children follow and are reported one by one, then the node,
  // then the parents are recomputed.
  void SetCheckState(PVirtualNode node, TCheckState value);
  // What a click on the check box or the space key does: checked <-> unchecked, mixed -> checked.
  void ToggleCheckState(PVirtualNode node);
  // Writes the state alone: no propagation, no OnChecked.
  void WriteCheckState(PVirtualNode node, TCheckState value);
  // A parent's check is passing down to its children: OnChecked reports a child of the node
  // that SetCheckState was called for (which is reported last).
  bool Cascading() const { return FCascadeDepth > 0; }

  PVirtualNode FocusedNode() const { return FFocused; }
  // Single selection: the focused node is the selected one.
  void SetFocusedNode(PVirtualNode node);
  bool Selected(PVirtualNode node) const { return node && node->Selected; }

 private:
  const std::vector<std::unique_ptr<TVirtualNode>>& SiblingsOf(PVirtualNode node) const;
  void FreeChildren(std::vector<std::unique_ptr<TVirtualNode>>& nodes);
  // False when a handler cleared the tree meanwhile: the walk stops before touching a freed node.
  bool PropagateDown(PVirtualNode node, TCheckState value);
  void RecomputeParents(PVirtualNode node);
  void Changed();

  std::vector<std::unique_ptr<TVirtualNode>> FRoots;
  PVirtualNode FFocused = nullptr;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
  int FCascadeDepth = 0;
  // Counts the clears, so that a walk that called out to handlers sees its nodes went away.
  unsigned FClearCount = 0;
};
