// What the three workers reach of the program's windows. The shell implements these; tests
// implement them with fakes. Every member is called on the GUI thread only, inside a worker's
// synchronized step, so none of them needs a lock.
#pragma once

#include <string>
#include <vector>

#include "platform/SystemRestore.h"
#include "ui/model/VirtualTreeModel.h"

class TThread;
class IProbesView;
struct TUndoResult;
struct TProbeReading;

// The view's own handle of one of its rows: a worker only hands it back.
using TProbeRow = const void*;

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
  // What an undo put back and what it left alone, once per undo agreed to.
  virtual void ShowUndoOutcome(const TUndoResult& AResult) = 0;
};

// The probes view: its tree and the three roots that group the probes.
class IProbesView {
 public:
  virtual ~IProbesView() = default;
  virtual IMainWindow& MainWindow() = 0;
  virtual TVirtualTreeModel& VST() = 0;
  virtual PVirtualNode RegistryNode() const = 0;
  virtual PVirtualNode TaskSchedulerNode() const = 0;
  virtual PVirtualNode ServicesNode() const = 0;
  // Sets the roots' check states from their children without raising the check event.
  virtual void FixCheckBoxes() = 0;
  // Clears the tree, makes the roots again and starts a new enumeration.
  virtual void RefreshProbes() = 0;
  // Paints the tree control anew.
  virtual void RepaintTree() = 0;
  // A probe of an apply run, read back from the system after its apply: the row shows it.
  virtual void ShowProbeState(TProbeRow ARow, const TProbeReading& AReading) = 0;
  // An apply run that does not list the probes again has ended: every row shows its recorded
  // state (a stopped run leaves some unapplied), the groups follow their rows.
  virtual void ApplyEnded() = 0;
};

// The first step of a probe worker, run on the GUI thread: registers the thread with the busy
// dialog before the busy state goes on (the dialog offers its close button only for a registered
// thread), then hands back the view's tree.
inline TVirtualTreeModel& BeginBusyRun(IProbesView& AView, TThread* AThread) {
  IMainWindow& main = AView.MainWindow();
  main.BusyDialog().SetThread(AThread);
  main.SetMarquee(true);
  return AView.VST();
}
