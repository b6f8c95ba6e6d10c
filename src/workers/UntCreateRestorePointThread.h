// The worker behind "Create Restore Point": shows the busy state while System Restore makes a
// restore point on this thread, then hands the main window the outcome.
#pragma once

#include "threads/Thread.h"
#include "workers/WorkerHost.h"

class TCreateRestorePoint final : public TThread {
 public:
  // Starts at once unless ASuspended; AQueue is the GUI thread's. System Restore and the clock
  // are the installed platform's.
  TCreateRestorePoint(bool ASuspended, IMainWindow& AMainWindow,
                      TSyncQueue& AQueue = MainSyncQueue());
  ~TCreateRestorePoint() override;

 protected:
  void Execute() override;

 private:
  IMainWindow& FMainWindow;
};
