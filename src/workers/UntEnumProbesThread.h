// The worker that lists every probe of the catalogue into the probes view: states are read on
// this thread and handed to the view, probe by probe, in steps run on the GUI thread. A probe that
// cannot be read is listed and marked so; a folder or service list that cannot be read is left
// out. Both are reported at the end; the others are still listed.
#pragma once

#include <string>
#include <vector>

#include "probes/ProbeConnections.h"
#include "probes/ProbeState.h"
#include "threads/Thread.h"
#include "workers/WorkerHost.h"

class TEnumProbes final : public TThread {
 public:
  // Starts at once unless ASuspended; AQueue is the GUI thread's.
  TEnumProbes(bool ASuspended, IProbesView& AParent, TSyncQueue& AQueue = MainSyncQueue());
  ~TEnumProbes() override;
  // Before it starts: after the listing, look for drift and offer the view to fix it.
  void SetOfferDrift(bool AOffer) { FOfferDrift = AOffer; }
  // Before it starts: off, a probe's missing keys and values are not made; one that misses them
  // all is listed as switched on, where Windows' default leaves it.
  void SetCreateMissing(bool ACreate) { FCreateMissing = ACreate; }

 protected:
  void Execute() override;

 private:
  void EnumRegistryProbes();
  // Both read through the run's connections: one scheduler session and one service manager for
  // the whole enumeration.
  void EnumTaskScheduler(TProbeConnections& AConnections);
  void EnumServices(TProbeConnections& AConnections);
  // A probe read, to be listed at the end of its group with its state (unless it is not
  // installed after all, when the row keeps the mark it was made with).
  struct TListedRow {
    TListedProbe Probe;
    TProbeReading Reading;
  };
  // Synchronized, once for a group (a task folder at a time): the tree is not painted while it is
  // being listed, so a step for each row would only make the worker wait on the GUI thread.
  void AddProbes(std::vector<TListedRow>& ARows);
  void Failed(std::wstring AProbe, std::string AReason);
  // The drift among the probes listed; nothing when there is none or no journal to tell it.
  TDriftOffer FindListedDrift(TProbeConnections& AConnections);

  IProbesView& FParent;
  // The view has begun the listing: its end must be told.
  bool FListing = false;
  // Filled on this thread, handed over in the last step.
  TProbeFailures FFailures;
  bool FOfferDrift = false;
  bool FCreateMissing = true;
  // What was listed, with the rows the view gave them.
  std::vector<TDriftOffer::TProbe> FListed;
};
