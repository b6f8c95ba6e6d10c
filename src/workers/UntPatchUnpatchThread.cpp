#include "UntPatchUnpatchThread.h"

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "platform/TextConvert.h"
#include "probes/ProbeState.h"

TPatchUnpatch::TPatchUnpatch(bool ASuspended, IProbesView& AParent, TApplyOrder AOrder,
                             TSyncQueue& AQueue)
    : TThread(AQueue), FParent(AParent), FOrder(std::move(AOrder)) {
  if (!ASuspended) Start();
}

TPatchUnpatch::~TPatchUnpatch() {
  // Execute uses this object's members: it must have returned before they go.
  Terminate();
  WaitFor();
}

void TPatchUnpatch::ShowBusy() {
  Synchronize([this] { BeginBusyRun(FParent, this); });
  FBusy = true;
}

void TPatchUnpatch::Execute() {
  const auto start = std::chrono::steady_clock::now();
  try {
    if (FOrder.BusyAfter.count() <= 0) ShowBusy();
    // One journal run for the whole order; it ends before the last step starts a listing, which
    // is a run of its own.
    IPlatform& platform = CurrentPlatform();
    const TJournalRunScope run(platform.ChangeJournal(), FOrder.Command);
    // Another run holds the journal: told once, and nothing is written.
    if (!run.Error().empty()) throw EJournalError(run.Error());
    std::vector<TProbeTarget> targets;
    for (const TApplyEntry& entry : FOrder.Entries) targets.push_back(TargetOf(entry.Probe));
    // Made on this thread and left here: a scheduler session holds this thread's apartment.
    TProbeConnections connections;
    TApplyRun apply;
    apply.Mode = FOrder.Mode;
    apply.OnlyValues = FOrder.OnlyValues;
    apply.BeforeEach = [&](size_t) {
      if (Terminated()) return false;
      if (!FBusy && std::chrono::steady_clock::now() - start >= FOrder.BusyAfter) ShowBusy();
      return true;
    };
    apply.AfterEach = [&](size_t i, const TProbeApplied& applied) {
      const TApplyEntry& entry = FOrder.Entries[i];
      // Read back also after a failure: part of the probe may have been written.
      const TProbeReading reading = ReadProbe(targets[i], connections);
      if (applied.Result == TApplyResult::Failed) {
        FFailures.push_back({entry.Name, applied.Error});
      } else if (applied.Result == TApplyResult::NotPresent) {
        FFailures.push_back({entry.Name, "it is not installed any more"});
      } else if (reading.State == TProbeState::Error) {
        FFailures.push_back({entry.Name, reading.Error});
      }
      Synchronize([&] { FParent.ShowProbeState(entry.Row, reading); });
    };
    ApplyProbes(targets, apply, platform, connections);
  } catch (const std::exception& error) {
    FFailures.push_back({L"", error.what()});
  }
  Synchronize([this] {
    IMainWindow& main = FParent.MainWindow();
    if (FOrder.Refresh) {
      // The busy state stays on: the listing the refresh starts turns it off at its end.
      if (!FFailures.empty()) main.ShowProbeFailures(FFailures);
      main.FrameProbes().RefreshProbes();
      return;
    }
    FParent.ApplyEnded();
    if (FBusy) {
      if (main.BusyDialog().Thread() == this) main.BusyDialog().SetThread(nullptr);
      main.SetMarquee(false);
    }
    if (!FFailures.empty()) main.ShowProbeFailures(FFailures);
  });
}

std::string ApplyRunCommand(TPatchMode AMode, const std::wstring& AName) {
  return (AMode == pmPatch ? "Fix " : "Unfix ") + ToUtf8(AName);
}
