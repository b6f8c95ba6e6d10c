// The connections one run keeps to the system: one Task Scheduler session and one service
// manager, each made at its first use and kept to the end of the run, so that an enumeration, a
// Fix All or a command of the command line connects once whatever the number of probes. Nothing
// read through them is kept: every status is still asked of the system when it is wanted.
// A run's connections live and die on the thread that uses them (a scheduler session holds that
// thread's COM apartment).
#pragma once

#include <memory>

#include "platform/ServiceControl.h"
#include "platform/TaskScheduler.h"

class TProbeConnections {
 public:
  TProbeConnections() = default;
  TProbeConnections(const TProbeConnections&) = delete;
  TProbeConnections& operator=(const TProbeConnections&) = delete;
  ~TProbeConnections();

  // The run's session with the scheduler, connected at the first call. Raises EOSError when the
  // connection fails; the next call tries again. A run talks to one scheduler: another one
  // raises std::logic_error.
  ITaskSchedulerSession& Scheduler(ITaskScheduler& scheduler);
  // The run's service manager, opened at the first call; raises as Scheduler does.
  IServiceManager& ServiceManager(IServiceControl& services);

 private:
  ITaskScheduler* FScheduler = nullptr;
  std::unique_ptr<ITaskSchedulerSession> FSession;
  IServiceControl* FServices = nullptr;
  std::unique_ptr<IServiceManager> FManager;
};
