// The one worker that applies probes: "Fix All" and "Unfix All", a group root's check box and a
// single probe's check box alike. The view hands it the list of entries to apply; it applies
// them on this thread through the probe layer (every registry value read first, all the writes
// journalled with one flush), reads each probe back and hands the view its state, one entry at a
// time. Every entry is attempted whatever happened to the others; the failures are told once, at
// the end.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "probes/ProbeApply.h"
#include "probes/UntTypes.h"
#include "threads/Thread.h"
#include "workers/WorkerHost.h"

// One probe of a run: what it is, its name as the tree shows it, and the view's row to mark.
struct TApplyEntry {
  TProbeRef Probe;
  std::wstring Name;
  TProbeRow Row = nullptr;
};

struct TApplyOrder {
  TPatchMode Mode = pmPatch;
  std::vector<TApplyEntry> Entries;
  // The change journal's name of the run: "Fix All", "Fix NAME".
  std::string Command;
  // How long the run may take before the busy state shows; zero shows it from the start, with
  // the busy dialog's close button.
  std::chrono::milliseconds BusyAfter{0};
  // At the end the view lists every probe anew (Fix All, Unfix All); else it marks the rows.
  bool Refresh = false;
  // The registry values to write, when not all of the entries' (TApplyRun::OnlyValues).
  std::function<bool(const TJournalChange&)> OnlyValues;
};

class TPatchUnpatch final : public TThread {
 public:
  // Starts at once unless ASuspended; AQueue is the GUI thread's.
  TPatchUnpatch(bool ASuspended, IProbesView& AParent, TApplyOrder AOrder,
                TSyncQueue& AQueue = MainSyncQueue());
  ~TPatchUnpatch() override;

 protected:
  void Execute() override;

 private:
  void ShowBusy();

  IProbesView& FParent;
  const TApplyOrder FOrder;
  bool FBusy = false;
  // Filled on this thread, handed over in the last step.
  TProbeFailures FFailures;
};

// The change journal's name for applying one probe or one group from its check box: "Fix NAME"
// or "Unfix NAME".
std::string ApplyRunCommand(TPatchMode AMode, const std::wstring& AName);
