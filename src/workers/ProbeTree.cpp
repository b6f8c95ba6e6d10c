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
    const int all = CountChildNodes(&AVST, root, false);
    const int checked = CountChildNodes(&AVST, root, true);
    TCheckState state = csUncheckedNormal;
    if (checked == all) {
      state = csCheckedNormal;
    } else if (checked > 0) {
      state = csMixedNormal;
    }
    AVST.WriteCheckState(root, state);
  }
}
