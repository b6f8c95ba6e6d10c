// The worker behind a check or an uncheck of a root of the probe tree: applies every probe of
// that group in turn, optional ones included, away from the GUI thread, and marks each node with
// the state read back from the system. The busy state goes on only when the run outlasts a
// moment; the failures are reported once, at the end.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "probes/UntTypes.h"
#include "ui/model/Thread.h"
#include "workers/ProbeTree.h"
#include "workers/WorkerHost.h"

class TApplyGroup final : public TThread {
 public:
  // Starts at once. The view must stop and wait for it before it clears the tree: the run keeps
  // the group's nodes from one step to the next.
  TApplyGroup(IProbesView& AParent, PVirtualNode ARoot, TPatchMode AMode,
              std::chrono::milliseconds ABusyAfter, TSyncQueue& AQueue = MainSyncQueue());
  ~TApplyGroup() override;

 protected:
  void Execute() override;

 private:
  struct TEntry {
    PVirtualNode Node;
    TProbeRef Probe;
    std::wstring Name;
  };

  IProbesView& FParent;
  PVirtualNode FRoot;
  TPatchMode FMode;
  std::chrono::milliseconds FBusyAfter;
  std::vector<TEntry> FEntries;
  bool FBusy = false;
  TProbeFailures FFailures;
};
