#include "threads/Thread.h"

namespace {

std::atomic<TThreadPriorityHook> GPriorityHook{nullptr};

}  // namespace

void SetThreadPriorityHook(TThreadPriorityHook hook) { GPriorityHook = hook; }

TThread::TThread(TSyncQueue& queue) : FQueue(queue) {}

TThread::~TThread() {
  Terminate();
  WaitFor();
  Join();
}

void TThread::Start() {
  std::lock_guard lock(FThreadLock);
  if (FStarted) return;
  FThread = std::thread([this] { Run(); });
  FThreadId = FThread.get_id();
  FStarted = true;
}

void TThread::Run() {
  if (auto hook = GPriorityHook.load()) hook(FPriority);
  uint32_t code = 0;
  try {
    Execute();
    code = FReturnValue;
  } catch (...) {
    FFatal = std::current_exception();
    code = 1;
  }
  // A return value equal to "still active" would make the thread look alive forever.
  if (code == ThreadStillActive) code = 0;
  FExitCode = code;
  FExitCode.notify_all();
  FQueue.Notify();
}

bool TThread::WaitFor() {
  if (!FStarted) return true;
  std::thread::id self;
  {
    std::lock_guard lock(FThreadLock);
    self = FThreadId;
  }
  if (std::this_thread::get_id() == self) return false;  // a thread cannot outlive its own wait
  if (FQueue.IsOwnerThread()) {
    if (FQueue.IsServing(self)) return false;
    FQueue.WaitServing([this] { return Finished(); });
  } else {
    FExitCode.wait(ThreadStillActive);
  }
  Join();
  return true;
}

void TThread::Join() {
  std::lock_guard lock(FThreadLock);
  if (FThread.joinable() && std::this_thread::get_id() != FThreadId) FThread.join();
}

std::exception_ptr TThread::FatalException() const { return Finished() ? FFatal : nullptr; }
