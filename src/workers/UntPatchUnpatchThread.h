// The worker behind "Fix All" and "Unfix All": walks every probe node of the tree, applies the
// probe on this thread when it needs it and marks the node, then asks the probes view to list
// the probes anew. A probe that cannot be applied is reported at the end; the walk goes on.
#pragma once

#include <exception>
#include <string>

#include "probes/ProbeConnections.h"
#include "probes/UntTypes.h"
#include "ui/model/Thread.h"
#include "workers/ProbeTree.h"
#include "workers/WorkerHost.h"

class TPatchUnpatch final : public TThread {
 public:
  // Starts at once unless ASuspended; AQueue is the GUI thread's.
  TPatchUnpatch(bool ASuspended, IProbesView& AParent, TSyncQueue& AQueue = MainSyncQueue());
  ~TPatchUnpatch() override;

  // pmPatch unless set; set it before the thread starts.
  void SetMode(TPatchMode AMode) { FMode = AMode; }

 protected:
  void Execute() override;

 private:
  // Applies through the run's connections: one scheduler session and one service manager for
  // the whole walk.
  void Process(PVirtualNode ANode, TProbeConnections& AConnections);

  IProbesView& FParent;
  // Taken in the first step; touched only in steps on the GUI thread.
  TVirtualTreeModel* FVST = nullptr;
  TPatchMode FMode = pmPatch;
  // Filled on this thread, handed over in the last step.
  TProbeFailures FFailures;
};
