// The record of every node of the probe tree and the tree logic that needs no window: counting
// a root's children and setting the roots' check states from them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "probes/UntRegistryPatcherObject.h"
#include "probes/UntServicesPatcherObject.h"
#include "probes/UntTaskSchedulerPatcherObject.h"
#include "ui/model/VirtualTreeModel.h"

// The probe a node stands for, owned by the catalogue; none for a root. Its alternative is the
// probe's class, so a worker takes the probe by its kind without a cast.
using TProbeRef =
    std::variant<std::monostate, TRegistryPatcher*, TTaskSchedulerItem*, TServicesItem*>;

struct TTreeData {
  std::wstring Column1;    // "Display Name"
  std::wstring Column2;    // "Description"
  int32_t ImageIndex = 0;  // read for roots only
  bool Patched = false;
  bool Optionnal = false;  // Fix All leaves it alone
  TProbeRef Data;
};
using PTreeData = TTreeData*;

// The direct children of a node, or only those exactly checked; 0 for no tree or no node.
int CountChildNodes(const TVirtualTreeModel* AVST, PVirtualNode ANode, bool ACheckedOnly);

// For each root given that exists: checked when all its children are (or it has none), mixed
// when some are, unchecked when none is. Written without raising the check event, so no probe
// is applied.
void FixCheckBoxes(TVirtualTreeModel& AVST, std::initializer_list<PVirtualNode> ARoots);
