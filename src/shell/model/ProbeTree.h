// The probe tree's glue between the workers and the tree model, without a window: the record of
// every node, the rows a listing adds and the states it reads, the roots' check states, and the
// orders the view hands the apply worker.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "probes/ProbeApply.h"
#include "probes/ProbeState.h"
#include "ui/model/VirtualTreeModel.h"
#include "workers/UntPatchUnpatchThread.h"

struct TTreeData {
  std::wstring Column1;    // "Display Name"
  std::wstring Column2;    // "Description"
  int32_t ImageIndex = 0;  // read for roots only
  bool Patched = false;
  bool Optionnal = false;  // Fix All leaves it alone
  TProbeRef Data;          // none for a root
  std::string Id;          // the probe's identifier (probes/ProbeIds.h), from the listing
  std::string Error;       // why the probe could not be read; the row is marked so
  std::vector<std::wstring> StillOn;  // a registry probe's values not switched off yet
};
using PTreeData = TTreeData*;

// The direct children of a node, or only those exactly checked; 0 for no tree or no node.
int CountChildNodes(const TVirtualTreeModel* AVST, PVirtualNode ANode, bool ACheckedOnly);

// For each root given that exists: the tree's own tri-state rule over its children (checked when
// all are, mixed when some are checked or mixed, unchecked when none is), checked when it has
// none. Written without raising the check event, so no probe is applied.
void FixCheckBoxes(TVirtualTreeModel& AVST, std::initializer_list<PVirtualNode> ARoots);

// The record's state written into a probe node's check mark, without the check event: unchecked
// for a patched probe, checked for one switched on, mixed for one that could not be read.
void ShowRecordedState(TVirtualTreeModel& AVST, PVirtualNode ANode);

// A probe's state read back from the system, into its node's record and check mark.
void SetRecordedState(TVirtualTreeModel& AVST, PVirtualNode ANode, const TProbeReading& AReading);

// A listed probe as the last child of its root, its state not known yet; the node is the row.
TProbeRow AddListedProbe(TVirtualTreeModel& AVST, PVirtualNode ARoot, const TListedProbe& AProbe);

// The rows the workers hand back are the tree's nodes.
inline PVirtualNode NodeOfRow(TProbeRow ARow) {
  return const_cast<PVirtualNode>(static_cast<const TVirtualNode*>(ARow));
}

// The probes under a parent, in tree order, as an apply run's entries; optional ones only when
// asked for.
std::vector<TApplyEntry> ApplyEntries(const TVirtualTreeModel& AVST, PVirtualNode AParent,
                                      bool AWithOptional);

// "Fix All" or "Unfix All" over the roots given: every probe of the tree, optional ones only for
// Unfix All; whether a probe needs it is decided value by value when it is applied. The tree is
// listed anew at the end.
TApplyOrder AllProbesOrder(const TVirtualTreeModel& AVST,
                           std::initializer_list<PVirtualNode> ARoots, TPatchMode AMode);

// What a probe's check box (one probe) or a root's (its whole group, optional probes included)
// applies, in the mode its new mark asks for; the rows are marked as they are read back.
TApplyOrder CheckBoxOrder(const TVirtualTreeModel& AVST, PVirtualNode ANode, TPatchMode AMode,
                          std::chrono::milliseconds ABusyAfter);
