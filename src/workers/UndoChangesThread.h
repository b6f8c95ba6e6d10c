// The worker behind "Undo Last Changes": finds what undoing the last journal run would put back
// (a dry run, in the busy state), asks the user in a step on the GUI thread, and when agreed puts
// back the state before that run in the busy state, as a journal run of its own, then hands the
// main window the outcome. It has no close button: an undo stopped halfway would leave a mixed
// state to explain.
#pragma once

#include <cstdint>

#include "platform/ChangeJournal.h"
#include "probes/ChangeUndo.h"
#include "threads/Thread.h"
#include "workers/WorkerHost.h"

class TUndoChanges final : public TThread {
 public:
  // Starts at once unless ASuspended; AQueue is the GUI thread's. The platform (with its journal)
  // and the catalogue are the installed ones.
  TUndoChanges(bool ASuspended, IMainWindow& AMainWindow, TSyncQueue& AQueue = MainSyncQueue());
  ~TUndoChanges() override;

  // The journal's name for the undo run.
  static constexpr const char* kRunCommand = "Undo Last Changes";

 protected:
  void Execute() override;

 private:
  IMainWindow& FMainWindow;
};

// The installed catalogue as the bounds of what undo may touch.
TUndoCatalogue InstalledUndoCatalogue();

// What undoing the last run of the installed platform's journal would do, found without changing
// anything, with the journal's contents it was read from. An error in the result when the
// platform keeps no journal.
struct TUndoPreview {
  TJournalContents Contents;
  TUndoResult Result;
};
TUndoPreview PreviewUndoLast();
