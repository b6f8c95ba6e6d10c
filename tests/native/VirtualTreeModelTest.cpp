#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "ui/model/VirtualTreeModel.h"

namespace {

struct TRecord {
  std::string Name;
  int Number = 0;
};

// Three roots; the first two have children, the second's first child has one of its own.
class VirtualTreeModelTest : public ::testing::Test {
 protected:
  std::vector<std::string> FEvents;  // before the tree: its destructor still reports
  TVirtualTreeModel FTree;

  void SetUp() override {
    FTree.OnNewNodeData = [] { return std::any(TRecord{}); };
    FTree.OnInitNode = [this](PVirtualNode node) { FTree.SetCheckType(node, ctTriStateCheckBox); };
    FTree.OnChecked = [this](PVirtualNode node) { FEvents.push_back("checked " + Name(node)); };
    FTree.OnFreeNode = [this](PVirtualNode node) { FEvents.push_back("free " + Name(node)); };
  }

  PVirtualNode Add(PVirtualNode parent, const std::string& name) {
    PVirtualNode node = FTree.AddChild(parent);
    FTree.GetNodeData<TRecord>(node)->Name = name;
    return node;
  }

  std::string Name(PVirtualNode node) {
    auto* record = FTree.GetNodeData<TRecord>(node);
    return record ? record->Name : "?";
  }

  std::vector<std::string> Walk(bool visibleOnly = false) {
    std::vector<std::string> names;
    for (PVirtualNode node = FTree.GetFirst(); node;
         node = visibleOnly ? FTree.GetNextVisible(node) : FTree.GetNext(node)) {
      names.push_back(Name(node));
    }
    return names;
  }

  PVirtualNode a_, a1_, a2_, b_, b1_, b1x_, b2_, c_;
  void Build() {
    a_ = Add(nullptr, "a");
    a1_ = Add(a_, "a1");
    a2_ = Add(a_, "a2");
    b_ = Add(nullptr, "b");
    b1_ = Add(b_, "b1");
    b1x_ = Add(b1_, "b1x");
    b2_ = Add(b_, "b2");
    c_ = Add(nullptr, "c");
  }
};

TEST_F(VirtualTreeModelTest, WalksInTreeOrderWithLevelsParentsAndSiblings) {
  Build();
  EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "a1", "a2", "b", "b1", "b1x", "b2", "c"}));
  EXPECT_EQ(FTree.GetNodeLevel(a_), 0);
  EXPECT_EQ(FTree.GetNodeLevel(b1x_), 2);
  EXPECT_EQ(FTree.NodeParent(b1x_), b1_);
  EXPECT_EQ(FTree.NodeParent(a_), nullptr);
  EXPECT_EQ(FTree.GetFirstChild(b_), b1_);
  EXPECT_EQ(FTree.GetNextSibling(b1_), b2_);
  EXPECT_EQ(FTree.GetNextSibling(b2_), nullptr);
  EXPECT_EQ(FTree.GetFirstChild(c_), nullptr);
  EXPECT_EQ(FTree.ChildCount(b_), 2u);
  EXPECT_EQ(FTree.RootNodeCount(), 3u);
  EXPECT_EQ(FTree.TotalCount(), 8u);
}

TEST_F(VirtualTreeModelTest, RecordsStartValueInitialisedAndAreTyped) {
  PVirtualNode node = FTree.AddChild(nullptr);
  ASSERT_NE(FTree.GetNodeData<TRecord>(node), nullptr);
  EXPECT_EQ(FTree.GetNodeData<TRecord>(node)->Number, 0);
  EXPECT_EQ(FTree.GetNodeData<int>(node), nullptr) << "another type is no record";
  EXPECT_EQ(FTree.GetNodeData<TRecord>(nullptr), nullptr);
}

TEST_F(VirtualTreeModelTest, VisibleNodesFollowExpansionAndFullExpandOfASubtree) {
  Build();
  EXPECT_EQ(Walk(true), (std::vector<std::string>{"a", "b", "c"}));
  FTree.FullExpand(b_);
  EXPECT_EQ(Walk(true), (std::vector<std::string>{"a", "b", "b1", "b1x", "b2", "c"}));
  EXPECT_FALSE(FTree.Expanded(a_));
  FTree.FullExpand();
  EXPECT_EQ(FTree.VisibleCount(), 8u);
  FTree.SetExpanded(b_, false);
  EXPECT_EQ(Walk(true), (std::vector<std::string>{"a", "a1", "a2", "b", "c"}));
}

TEST_F(VirtualTreeModelTest, CheckingAParentChecksEveryChildAndReportsEachInTurn) {
  Build();
  FTree.SetCheckType(b2_, ctNone);  // a node without a check box is left alone
  FTree.SetCheckState(b_, csCheckedNormal);
  EXPECT_EQ(FEvents, (std::vector<std::string>{"checked b1x", "checked b1", "checked b"}));
  EXPECT_EQ(FTree.CheckState(b1x_), csCheckedNormal);
  EXPECT_EQ(FTree.CheckState(b2_), csUncheckedNormal);

  FEvents.clear();
  FTree.SetCheckState(b_, csUncheckedNormal);
  EXPECT_EQ(FEvents, (std::vector<std::string>{"checked b1x", "checked b1", "checked b"}));
}

TEST_F(VirtualTreeModelTest, ChangingAChildRecomputesItsParents) {
  Build();
  FTree.SetCheckState(a1_, csCheckedNormal);
  EXPECT_EQ(FTree.CheckState(a_), csMixedNormal);
  FTree.SetCheckState(a2_, csCheckedNormal);
  EXPECT_EQ(FTree.CheckState(a_), csCheckedNormal);
  FTree.ToggleCheckState(a1_);
  EXPECT_EQ(FTree.CheckState(a_), csMixedNormal);
  FTree.ToggleCheckState(a2_);
  EXPECT_EQ(FTree.CheckState(a_), csUncheckedNormal);
  EXPECT_EQ(FEvents,
            (std::vector<std::string>{"checked a1", "checked a2", "checked a1", "checked a2"}))
      << "a parent recomputed is not reported";

  FTree.SetCheckState(b1x_, csCheckedNormal);  // two levels up
  EXPECT_EQ(FTree.CheckState(b1_), csCheckedNormal);
  EXPECT_EQ(FTree.CheckState(b_), csMixedNormal);
}

// A check handler that clears the tree (a refresh) or adds to it while a parent's check passes
// down must end the walk, not continue over freed or moved nodes (AddressSanitizer sees it).
TEST_F(VirtualTreeModelTest, AHandlerThatClearsOrAddsDuringACascadeEndsItSafely) {
  Build();
  std::vector<bool> cascading;
  FTree.OnChecked = [&](PVirtualNode node) {
    cascading.push_back(FTree.Cascading());
    FEvents.push_back("checked " + Name(node));
    if (Name(node) == "b1x") FTree.Clear();
  };
  FTree.SetCheckState(b_, csCheckedNormal);
  EXPECT_EQ(FEvents.front(), "checked b1x");
  EXPECT_EQ(std::count(FEvents.begin(), FEvents.end(), "checked b1"), 0) << "no freed node";
  EXPECT_EQ(FTree.TotalCount(), 0u);
  EXPECT_FALSE(FTree.Cascading());

  FEvents.clear();
  cascading.clear();
  Build();
  int added = 0;
  FTree.OnChecked = [&](PVirtualNode node) {
    cascading.push_back(FTree.Cascading());
    FEvents.push_back("checked " + Name(node));
    // Enough children to move the parent's vector.
    if (Name(node) == "a1") {
      for (int i = 0; i < 64; ++i, ++added) Add(a_, "late");
    }
  };
  FTree.SetCheckState(a_, csCheckedNormal);
  EXPECT_EQ(added, 64);
  EXPECT_EQ(FEvents.back(), "checked a");
  EXPECT_EQ(std::count(FEvents.begin(), FEvents.end(), "checked a2"), 1);
  EXPECT_FALSE(cascading.back()) << "the node clicked is reported after the cascade";
  EXPECT_TRUE(std::all_of(cascading.begin(), cascading.end() - 1, [](bool b) { return b; }));
}

TEST_F(VirtualTreeModelTest, WrittenStatesNeitherPropagateNorNotify) {
  Build();
  FTree.WriteCheckState(a_, csCheckedNormal);
  FTree.WriteCheckState(b1_, csMixedNormal);
  EXPECT_TRUE(FEvents.empty());
  EXPECT_EQ(FTree.CheckState(a1_), csUncheckedNormal);
  EXPECT_EQ(FTree.CheckState(b_), csUncheckedNormal);
  EXPECT_EQ(FTree.CheckState(b1_), csMixedNormal);
}

TEST(CombinedCheckState, IsCheckedWhenAllMixedWhenSomeUncheckedWhenNone) {
  const struct {
    std::vector<TCheckState> Children;
    TCheckState Expected;
  } cases[] = {
      {{csCheckedNormal, csCheckedNormal}, csCheckedNormal},
      {{csCheckedNormal, csUncheckedNormal}, csMixedNormal},
      {{csUncheckedNormal, csMixedNormal}, csMixedNormal},
      {{csUncheckedNormal, csUncheckedNormal}, csUncheckedNormal},
      {{}, csMixedNormal},  // no children: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(CombinedCheckState(c.Children, csMixedNormal), c.Expected);
}

TEST_F(VirtualTreeModelTest, UpdateModeHoldsChangeNotificationsUntilTheOuterEnd) {
  int changes = 0;
  FTree.OnChange = [&] { ++changes; };
  FTree.BeginUpdate();
  FTree.BeginUpdate();
  Build();
  FTree.FullExpand();
  FTree.EndUpdate();
  EXPECT_EQ(changes, 0);
  FTree.EndUpdate();
  EXPECT_EQ(changes, 1);
  FTree.EndUpdate();  // unbalanced: ignored
  FTree.SetExpanded(a_, false);
  EXPECT_EQ(changes, 2);
}

TEST_F(VirtualTreeModelTest, ClearFreesEveryNodeChildrenFirst) {
  Build();
  FTree.SetFocusedNode(b1_);
  FTree.Clear();
  EXPECT_EQ(FEvents, (std::vector<std::string>{"free a1", "free a2", "free a", "free b1x",
                                               "free b1", "free b2", "free b", "free c"}));
  EXPECT_EQ(FTree.GetFirst(), nullptr);
  EXPECT_EQ(FTree.FocusedNode(), nullptr);
  EXPECT_EQ(FTree.TotalCount(), 0u);
}

TEST(VirtualTreeModel, DestroyingTheTreeFreesItsNodesButReportsNoChange) {
  int freed = 0;
  int changes = 0;
  {
    TVirtualTreeModel tree;
    tree.OnFreeNode = [&](PVirtualNode) { ++freed; };
    tree.AddChild(tree.AddChild(nullptr));
    // The owner of a change handler is often gone by now (a control, a test's locals).
    tree.OnChange = [&] { ++changes; };
  }
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(changes, 0);
}

TEST_F(VirtualTreeModelTest, FocusSelectsOneNodeAtATime) {
  Build();
  FTree.SetFocusedNode(a1_);
  FTree.SetFocusedNode(c_);
  EXPECT_FALSE(FTree.Selected(a1_));
  EXPECT_TRUE(FTree.Selected(c_));
  EXPECT_EQ(FTree.FocusedNode(), c_);
}

}  // namespace
