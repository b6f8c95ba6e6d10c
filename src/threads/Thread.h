// The worker thread class: created suspended, given a priority, started; a termination request
// that Execute looks at; an exit code that tells whether it still runs; steps handed to the GUI
// thread with Synchronize. Portable: the operating system's priority is applied through a hook
// that the GUI library installs.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "threads/SyncQueue.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The exit code of a thread that has not ended (the system's STILL_ACTIVE).
inline constexpr uint32_t ThreadStillActive = 259;

// Applies a priority to the calling thread; installed by the platform half.
using TThreadPriorityHook = void (*)(TThreadPriority);
void SetThreadPriorityHook(TThreadPriorityHook hook);

class TThread {
 public:
  // Created suspended; Start runs Execute on a new thread.
  explicit TThread(TSyncQueue& queue = MainSyncQueue());
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // Requests termination and waits for the end (serving handed steps on the GUI thread).
  virtual ~TThread();

  void Start();
  bool Started() const { return FStarted; }
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // ThreadStillActive until Execute has returned, then the return value.
  uint32_t ExitCode() const { return FExitCode; }
  bool Finished() const { return FExitCode != ThreadStillActive; }

  // Takes effect when the thread starts.
  void SetPriority(TThreadPriority priority) { FPriority = priority; }
  TThreadPriority Priority() const { return FPriority; }

  // Waits until Execute has returned; a thread never started has nothing to wait for. On the
  // GUI thread the wait keeps running the steps that workers hand to it. Returns whether the
  // thread has ended: called from inside one of this thread's own steps (a modal box that a step
  // opened), it cannot end before that step returns, so the wait returns false at once.
  bool WaitFor();

  // What Execute raised, if anything; the thread ends early and its exit code is 1.
  std::exception_ptr FatalException() const;

  // Runs the step on the GUI thread and waits for it; re-raises what the step raises.
  void Synchronize(const std::function<void()>& step) { FQueue.Run(step); }

 protected:
  virtual void Execute() = 0;
  void SetReturnValue(uint32_t value) { FReturnValue = value; }

 private:
  void Run();
  // Joins the system thread once it has ended; the destructor relies on it.
  void Join();

  TSyncQueue& FQueue;
  std::mutex FThreadLock;  // guards FThread between Start and the joins
  std::thread FThread;
  std::thread::id FThreadId;
  std::atomic<bool> FStarted{false};
  std::atomic<bool> FTerminated{false};
  std::atomic<uint32_t> FExitCode{ThreadStillActive};
  std::atomic<TThreadPriority> FPriority{tpNormal};
  uint32_t FReturnValue = 0;
  std::exception_ptr FFatal;
};
