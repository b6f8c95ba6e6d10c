// A stand-in for the program's windows as the workers see them: the main window, the busy
// dialog and the probes view over a real tree model. The test's thread plays the GUI thread;
// every call is checked to arrive there, and the calls that matter are logged in order.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory/MemoryMachine.h"
#include "probes/ChangeUndo.h"
#include "ui/model/SyncQueue.h"
#include "workers/ProbeTree.h"
#include "workers/WorkerHost.h"

class TFakeShell : public IMainWindow, public IBusyDialog, public IProbesView {
 public:
  TFakeShell();
  ~TFakeShell() override;

  // IMainWindow
  bool Marquee() const override { return FMarquee; }
  void SetMarquee(bool AValue) override;
  IProbesView& FrameProbes() override { return *this; }
  IBusyDialog& BusyDialog() override { return *this; }
  void ShowProbeFailures(const TProbeFailures& AFailures) override;
  void ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) override;
  void ShowUndoOutcome(const TUndoResult& AResult) override;
  // IBusyDialog
  TThread* Thread() const override { return FThread; }
  void SetThread(TThread* AThread) override;
  // IProbesView
  IMainWindow& MainWindow() override { return *this; }
  TVirtualTreeModel& VST() override;
  PVirtualNode RegistryNode() const override { return FRegistryNode; }
  PVirtualNode TaskSchedulerNode() const override { return FTaskSchedulerNode; }
  PVirtualNode ServicesNode() const override { return FServicesNode; }
  void FixCheckBoxes() override;
  void RefreshProbes() override;
  void RepaintTree() override;

  // Clears the tree and adds the three roots, as the view does.
  void CreateRootNodes();
  // One line per node in tree order: level, texts, image, flags, kind, check state.
  std::vector<std::string> Rows() const;
  std::vector<std::string> ChildNames(PVirtualNode ARoot) const;
  PTreeData Record(PVirtualNode ANode) { return Tree.GetNodeData<TTreeData>(ANode); }
  // The probe node whose first column is the name; null when there is none.
  PVirtualNode Find(const std::wstring& AName) const;

  TVirtualTreeModel Tree;
  std::vector<std::string> Log;
  TProbeFailures Failures;
  std::vector<TRestorePointOutcome> Outcomes;
  std::vector<TUndoResult> UndoOutcomes;
  int CheckEvents = 0;
  int CallsOffGuiThread = 0;
  // What RefreshProbes does besides logging.
  std::function<void()> OnRefresh;
  // Runs in every tree change notification (held back in update mode).
  std::function<void()> OnTreeChange;
  // Runs after a node was added, with the number of probe nodes added so far.
  std::function<void(int)> OnProbeAdded;
  // The busy state as a worker thread may read it.
  std::atomic<bool> MarqueeSeen{false};

 private:
  void OnGui();

  std::thread::id FGuiThread = std::this_thread::get_id();
  bool FMarquee = false;
  TThread* FThread = nullptr;
  PVirtualNode FRegistryNode = nullptr;
  PVirtualNode FTaskSchedulerNode = nullptr;
  PVirtualNode FServicesNode = nullptr;
  int FProbesAdded = 0;
};
