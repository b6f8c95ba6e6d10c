// The Task Scheduler seam on the scheduler's native interfaces (ITaskService and what it hands
// out). Each session initialises COM on the calling thread, in the apartment the scheduler was
// made for, creates the scheduler object and connects; it releases every object before it
// uninitialises COM.
#pragma once

#include <functional>

#include "platform/TaskScheduler.h"
#include "platform/win32/ComOwners.h"

struct ITaskService;

class TWin32TaskScheduler : public ITaskScheduler {
 public:
  // Makes the scheduler object, returning an HRESULT; called with COM initialised.
  using TFactory = std::function<long(ITaskService** service)>;

  // The scheduler of the system (CoCreateInstance of CLSID_TaskScheduler).
  explicit TWin32TaskScheduler(TComModel model = TComModel::SingleThreaded);
  // A scheduler object of the caller's, for tests.
  explicit TWin32TaskScheduler(TFactory factory, TComModel model = TComModel::SingleThreaded);

  std::unique_ptr<ITaskSchedulerSession> Connect() override;

 private:
  TFactory FFactory;
  TComModel FModel;
};
