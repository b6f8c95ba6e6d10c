// The worker that lists every probe of the catalogue into the probes view's tree: states are
// read on this thread, nodes are added in steps run on the GUI thread. A probe, folder or service
// list that cannot be read is left out and reported at the end; the others are still listed.
#pragma once

#include <string>

#include "probes/ProbeConnections.h"
#include "probes/UntTypes.h"
#include "ui/model/Thread.h"
#include "workers/ProbeTree.h"
#include "workers/WorkerHost.h"

class TEnumProbes final : public TThread {
 public:
  // Starts at once unless ASuspended; AQueue is the GUI thread's.
  TEnumProbes(bool ASuspended, IProbesView& AParent, TSyncQueue& AQueue = MainSyncQueue());
  ~TEnumProbes() override;

 protected:
  void Execute() override;

 private:
  void EnumRegistryProbes();
  // Both read through the run's connections: one scheduler session and one service manager for
  // the whole enumeration.
  void EnumTaskScheduler(TProbeConnections& AConnections);
  void EnumServices(TProbeConnections& AConnections);
  // Synchronized: a node at the end of the parent's children, holding the probe.
  PVirtualNode AddProbeNode(PVirtualNode AParent, const std::wstring& AName,
                            const std::wstring& ADescription, TProbeRef AProbe, std::string AId);
  // Synchronized: the state read, unless the probe is not installed.
  void MarkNode(PVirtualNode ANode, const TProbeReading& AReading);
  void Failed(std::wstring AProbe, std::string AReason);

  IProbesView& FParent;
  // Taken in the first step; touched only in steps on the GUI thread.
  TVirtualTreeModel* FVST = nullptr;
  bool FUpdating = false;
  // Filled on this thread, handed over in the last step.
  TProbeFailures FFailures;
};
