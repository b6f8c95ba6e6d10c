// Steps that worker threads hand to the GUI thread. A worker queues a step and waits until the
// GUI thread has run it; the GUI thread runs queued steps from its message loop (woken by the
// Wake callback) and from every wait that must not block them. One queue, one drain.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TSyncQueue {
 public:
  using TStep = std::function<void()>;

  // The thread that calls the constructor owns the queue (runs its steps).
  TSyncQueue();
  TSyncQueue(const TSyncQueue&) = delete;
  TSyncQueue& operator=(const TSyncQueue&) = delete;

  bool IsOwnerThread() const { return std::this_thread::get_id() == FOwner; }
  // Makes the calling thread the owner; the application does this when its GUI thread starts.
  void AdoptCurrentThread() { FOwner = std::this_thread::get_id(); }

  // Called on the worker after it queued a step; the GUI side posts itself a message here.
  void SetWake(std::function<void()> wake);

  // Runs the step on the owner thread: at once when called there, otherwise queued, waiting
  // until it has run. An exception the step raises is raised again in the caller.
  void Run(TStep step);

  // Owner thread: runs every step queued so far, in order; returns how many ran.
  std::size_t Drain();

  // Owner thread: waits until done() holds, running queued steps meanwhile. done() is checked
  // under the queue's lock after every Notify(); whoever makes it true must call Notify().
  void WaitServing(const std::function<bool()>& done);
  void Notify();

  std::size_t Pending() const;

  // Owner thread: whether a step handed by that thread is running now, anywhere down the stack
  // (a step that opened a modal loop). That thread cannot end before the step returns.
  bool IsServing(std::thread::id worker) const;

 private:
  struct TEntry {
    TStep Step;
    std::thread::id From;
    std::exception_ptr Error;
    bool Done = false;
  };

  std::atomic<std::thread::id> FOwner;
  mutable std::mutex FLock;
  std::condition_variable FOwnerWake;   // steps queued or Notify() for WaitServing
  std::condition_variable FWorkerWake;  // a step finished
  std::deque<std::shared_ptr<TEntry>> FSteps;
  std::vector<std::thread::id> FServing;  // owner thread only: who handed the running steps
  std::function<void()> FWake;
};

// The queue served by the GUI thread of this process.
TSyncQueue& MainSyncQueue();
