// What the workers reach of the program's windows. The shell implements these; tests
// implement them with fakes. Every member is called on the GUI thread only, inside a worker's
// synchronized step, so none of them needs a lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SystemRestore.h"
#include "probes/ProbeApply.h"
#include "probes/ProbeState.h"

class TThread;
class IProbesView;
struct TUndoResult;
struct TUndoPreview;

// The view's own handle of one of its rows: a worker only hands it back.
using TProbeRow = const void*;

// What a listing found switched back on since Stillmark switched it off: the probes with their
// rows, in listing order, the values of them to write again (journal subjects), and the drift's
// fingerprint (DriftFingerprint).
struct TDriftOffer {
  struct TProbe {
    TProbeRef Probe;
    std::wstring Name;
    TProbeRow Row = nullptr;
  };
  std::vector<TProbe> Probes;
  std::vector<std::wstring> Values;
  uint64_t Fingerprint = 0;
};

// The three groups the view shows the probes in.
enum class TProbeGroup : uint8_t { Registry, TaskScheduler, Services };

// A probe as a listing found it.
struct TListedProbe {
  TProbeGroup Group = TProbeGroup::Registry;
  std::wstring Name;         // as the catalogue or the system spells it
  std::wstring Description;  // the system's text, empty for a registry probe
  TProbeRef Probe;
  std::string Id;  // its identifier (probes/ProbeIds.h)
  bool Optional = false;
};

// A probe that could not be read or applied, and why.
struct TProbeFailure {
  // As the tree shows it; a task folder's path or the services root's caption when a whole
  // group could not be read; empty when the run itself was cut short (a step refused).
  std::wstring Probe;
  std::string Reason;
};
using TProbeFailures = std::vector<TProbeFailure>;

// The busy dialog: the worker that its close button stops.
class IBusyDialog {
 public:
  virtual ~IBusyDialog() = default;
  virtual TThread* Thread() const = 0;
  // Not owned; none clears it.
  virtual void SetThread(TThread* AThread) = 0;
};

// The main window: the busy state, the probes view and the outcomes the user is told of.
class IMainWindow {
 public:
  virtual ~IMainWindow() = default;
  virtual bool Marquee() const = 0;
  // True darkens and disables the window and shows the busy dialog; false undoes it.
  virtual void SetMarquee(bool AValue) = 0;
  virtual IProbesView& FrameProbes() = 0;
  virtual IBusyDialog& BusyDialog() = 0;
  // The probes that failed in one run, with their reasons; never called with an empty list.
  virtual void ShowProbeFailures(const TProbeFailures& AFailures) = 0;
  // Success or the failure with its reason, once per restore point asked for.
  virtual void ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) = 0;
  // What undoing the last run would do, found without changing anything: true when the user
  // agrees to it. A preview that failed or finds nothing to put back is told, and answers false.
  virtual bool ConfirmUndo(const TUndoPreview& APreview) = 0;
  // What an undo put back and what it left alone, once per undo agreed to.
  virtual void ShowUndoOutcome(const TUndoResult& AResult) = 0;
  // Drift found by the first listing: true when the user wants it switched off again. A drift
  // the user declined before (its fingerprint) is not asked about again.
  virtual bool ConfirmDriftFix(const TDriftOffer& AOffer) {
    (void)AOffer;
    return false;
  }
};

// The probes view: the rows of the probes, in three groups. The workers know a row only by the
// handle the view gave them.
class IProbesView {
 public:
  virtual ~IProbesView() = default;
  virtual IMainWindow& MainWindow() = 0;
  // A listing begins: rows go in without a repaint for each.
  virtual void BeginListing() = 0;
  // A row at the end of its group, its state not known yet.
  virtual TProbeRow AddProbe(const TListedProbe& AProbe) = 0;
  // A probe's state read from the system (after a listing's read or an apply): its row shows it.
  virtual void ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) = 0;
  // The listing has ended: the groups follow their rows, every row is shown.
  virtual void EndListing() = 0;
  // A stopped listing: every row and group goes, until the view lists again.
  virtual void ClearProbes() = 0;
  // An apply run that does not list the probes again has ended: every row shows its recorded
  // state (a stopped run leaves some unapplied), the groups follow their rows.
  virtual void ApplyEnded() = 0;
  // Clears the rows and starts a new listing.
  virtual void RefreshProbes() = 0;
  // Paints the view's rows anew.
  virtual void RepaintTree() = 0;
  // After the listing's last step, with drift it found (never empty): the view asks the main
  // window and, when agreed, fixes exactly that as one run.
  virtual void OfferDriftFix(const TDriftOffer& AOffer) { (void)AOffer; }
};

// The first step of a probe worker, run on the GUI thread: registers the thread with the busy
// dialog before the busy state goes on (the dialog offers its close button only for a registered
// thread).
inline void BeginBusyRun(IProbesView& AView, TThread* AThread) {
  IMainWindow& main = AView.MainWindow();
  main.BusyDialog().SetThread(AThread);
  main.SetMarquee(true);
}
