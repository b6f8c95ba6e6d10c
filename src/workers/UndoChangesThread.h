// The worker behind "Undo Last Changes" and "Restore Original Settings": finds what undoing the
// last journal run (or every change since the first) would put back (a dry run, in the busy
// state), asks the user in a step on the GUI thread, and when agreed puts back the state before
// that run (or the first state Stillmark saw) in the busy state, as a journal run of its own,
// then hands the main window the outcome. It has no close button: an undo stopped halfway would
// leave a mixed state to explain.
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
  // AScope: Last or ToOriginal.
  TUndoChanges(bool ASuspended, IMainWindow& AMainWindow, TUndoScope AScope = TUndoScope::Last,
               TSyncQueue& AQueue = MainSyncQueue());
  ~TUndoChanges() override;

  // The journal's names for the undo runs, which are the menu items' captions too.
  static constexpr const char* kRunCommand = "Undo Last Changes";
  static constexpr const char* kOriginalRunCommand = "Restore Original Settings";

 protected:
  void Execute() override;

 private:
  IMainWindow& FMainWindow;
  const TUndoScope FScope;
};

// The installed catalogue as the bounds of what undo may touch.
TUndoCatalogue InstalledUndoCatalogue();

// What undoing the last run of the installed platform's journal (or going back to the originals)
// would do, found without changing anything, with the journal's contents it was read from. An
// error in the result when the platform keeps no journal.
struct TUndoPreview {
  TJournalContents Contents;
  TUndoResult Result;
};
TUndoPreview PreviewUndo(TUndoScope AScope = TUndoScope::Last);
