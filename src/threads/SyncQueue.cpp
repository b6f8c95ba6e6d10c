#include "threads/SyncQueue.h"

#include <utility>

TSyncQueue::TSyncQueue() : FOwner(std::this_thread::get_id()) {}

void TSyncQueue::SetWake(std::function<void()> wake) {
  std::lock_guard lock(FLock);
  FWake = std::move(wake);
}

void TSyncQueue::Run(TStep step) {
  if (IsOwnerThread()) {
    step();
    return;
  }
  auto entry = std::make_shared<TEntry>();
  entry->Step = std::move(step);
  entry->From = std::this_thread::get_id();
  std::function<void()> wake;
  {
    std::lock_guard lock(FLock);
    FSteps.push_back(entry);
    wake = FWake;
  }
  FOwnerWake.notify_all();
  if (wake) wake();
  std::exception_ptr error;
  {
    std::unique_lock lock(FLock);
    FWorkerWake.wait(lock, [&] { return entry->Done; });
    // The error leaves the entry here, so only this thread refers to it from now on.
    error = std::move(entry->Error);
  }
  if (error) std::rethrow_exception(error);
}

std::size_t TSyncQueue::Drain() {
  std::size_t count = 0;
  for (;;) {
    std::shared_ptr<TEntry> entry;
    {
      std::lock_guard lock(FLock);
      if (FSteps.empty()) return count;
      entry = std::move(FSteps.front());
      FSteps.pop_front();
    }
    // A step may itself wait on this queue (nested drain); the lock is not held while it runs.
    std::exception_ptr error;
    FServing.push_back(entry->From);
    try {
      entry->Step();
    } catch (...) {
      error = std::current_exception();
    }
    FServing.pop_back();
    // What the step captured is released while its worker still waits.
    entry->Step = nullptr;
    {
      std::lock_guard lock(FLock);
      entry->Error = std::move(error);
      entry->Done = true;
    }
    FWorkerWake.notify_all();
    ++count;
  }
}

void TSyncQueue::WaitServing(const std::function<bool()>& done) {
  for (;;) {
    Drain();
    std::unique_lock lock(FLock);
    FOwnerWake.wait(lock, [&] { return done() || !FSteps.empty(); });
    if (FSteps.empty()) return;
  }
}

void TSyncQueue::Notify() {
  { std::lock_guard lock(FLock); }
  FOwnerWake.notify_all();
}

std::size_t TSyncQueue::Pending() const {
  std::lock_guard lock(FLock);
  return FSteps.size();
}

bool TSyncQueue::IsServing(std::thread::id worker) const {
  for (const auto& id : FServing) {
    if (id == worker) return true;
  }
  return false;
}

TSyncQueue& MainSyncQueue() {
  static TSyncQueue queue;
  return queue;
}
