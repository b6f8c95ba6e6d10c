#include "ProbeConnections.h"

#include <stdexcept>

TProbeConnections::~TProbeConnections() {
  // The session goes last of all: it leaves COM, after everything else was released.
  FManager.reset();
  FSession.reset();
}

ITaskSchedulerSession& TProbeConnections::Scheduler(ITaskScheduler& scheduler) {
  if (FScheduler && FScheduler != &scheduler) {
    throw std::logic_error("one run, one Task Scheduler");
  }
  if (!FSession) {
    FSession = scheduler.Connect();
    FScheduler = &scheduler;
  }
  return *FSession;
}

IServiceManager& TProbeConnections::ServiceManager(IServiceControl& services) {
  if (FServices && FServices != &services) {
    throw std::logic_error("one run, one service control manager");
  }
  if (!FManager) {
    FManager = services.OpenManager();
    FServices = &services;
  }
  return *FManager;
}
