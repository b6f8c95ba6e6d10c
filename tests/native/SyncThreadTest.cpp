// The handing of steps from workers to the GUI thread, and the waits that keep serving them.
// The test's own thread plays the GUI thread: it owns the queue it creates.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "threads/SyncQueue.h"
#include "threads/Thread.h"

namespace {

// A worker whose Execute is given as a function.
class TLambdaThread : public TThread {
 public:
  TLambdaThread(TSyncQueue& queue, std::function<void(TLambdaThread&)> body)
      : TThread(queue), FBody(std::move(body)) {}
  ~TLambdaThread() override {
    Terminate();
    WaitFor();
  }
  using TThread::SetReturnValue;

 protected:
  void Execute() override { FBody(*this); }

 private:
  std::function<void(TLambdaThread&)> FBody;
};

TEST(SyncQueue, StepsRunOnTheOwnerWhileItWaitsForTheWorker) {
  TSyncQueue queue;
  const auto owner = std::this_thread::get_id();
  std::vector<int> order;  // touched only on the owner thread
  bool allOnOwner = true;
  TLambdaThread worker(queue, [&](TLambdaThread& self) {
    for (int i = 0; i < 50; ++i) {
      self.Synchronize([&, i] {
        allOnOwner = allOnOwner && std::this_thread::get_id() == owner;
        order.push_back(i);
      });
    }
  });
  worker.Start();
  worker.WaitFor();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(allOnOwner);
  EXPECT_EQ(worker.ExitCode(), 0u);
}

TEST(SyncQueue, OnTheOwnerThreadAStepRunsAtOnce) {
  TSyncQueue queue;
  int calls = 0;
  queue.Run([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST(SyncQueue, AnErrorInAStepReachesTheWorker) {
  TSyncQueue queue;
  std::string caught;
  TLambdaThread worker(queue, [&](TLambdaThread& self) {
    try {
      self.Synchronize([] { throw std::runtime_error("tree gone"); });
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(caught, "tree gone");
}

// The message loop's path: the worker's wake posts a "message", the loop drains on it.
TEST(SyncQueue, WakeLetsAMessageLoopDrain) {
  TSyncQueue queue;
  std::mutex lock;
  std::condition_variable posted;
  int messages = 0;
  queue.SetWake([&] {
    std::lock_guard guard(lock);
    ++messages;
    posted.notify_all();
  });
  int ran = 0;
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) queue.Run([&] { ++ran; });
  });
  int handled = 0;
  while (ran < 20) {
    std::unique_lock guard(lock);
    posted.wait(guard, [&] { return messages > handled; });
    handled = messages;
    guard.unlock();
    queue.Drain();
  }
  worker.join();
  EXPECT_EQ(ran, 20);
  EXPECT_EQ(messages, 20);
}

TEST(SyncQueue, ManyWorkersAreServedOneStepAtATime) {
  TSyncQueue queue;
  long counter = 0;  // not atomic on purpose: only the owner may touch it
  std::vector<std::unique_ptr<TLambdaThread>> workers;
  for (int w = 0; w < 4; ++w) {
    workers.push_back(std::make_unique<TLambdaThread>(queue, [&](TLambdaThread& self) {
      for (int i = 0; i < 500; ++i) self.Synchronize([&] { ++counter; });
    }));
  }
  for (auto& worker : workers) worker->Start();
  for (auto& worker : workers) worker->WaitFor();
  EXPECT_EQ(counter, 2000);
}

TEST(Thread, TerminateAndWaitServesTheWorkersLastSteps) {
  TSyncQueue queue;
  std::atomic<bool> looping{false};
  bool finalStepRan = false;
  TLambdaThread worker(queue, [&](TLambdaThread& self) {
    while (!self.Terminated()) {
      looping = true;
      self.Synchronize([] {});
    }
    self.Synchronize([&] { finalStepRan = true; });
  });
  worker.Start();
  while (!looping) queue.Drain();
  EXPECT_EQ(worker.ExitCode(), ThreadStillActive);
  worker.Terminate();
  worker.WaitFor();
  EXPECT_TRUE(finalStepRan);
  EXPECT_TRUE(worker.Finished());
}

TEST(Thread, ExitCodeIsStillActiveUntilExecuteReturns) {
  TSyncQueue queue;
  std::atomic<bool> release{false};
  TLambdaThread worker(queue, [&](TLambdaThread& self) {
    while (!release) std::this_thread::yield();
    self.SetReturnValue(7);
  });
  EXPECT_EQ(worker.ExitCode(), ThreadStillActive) << "created suspended";
  worker.Start();
  EXPECT_EQ(worker.ExitCode(), ThreadStillActive);
  release = true;
  worker.WaitFor();
  EXPECT_EQ(worker.ExitCode(), 7u);
}

TEST(Thread, ANeverStartedThreadIsNotWaitedFor) {
  TSyncQueue queue;
  bool ran = false;
  TLambdaThread worker(queue, [&](TLambdaThread&) { ran = true; });
  worker.Terminate();
  worker.WaitFor();
  EXPECT_FALSE(worker.Started());
  EXPECT_FALSE(ran);
}

TEST(Thread, AnErrorInExecuteEndsTheThreadWithCodeOne) {
  TSyncQueue queue;
  TLambdaThread worker(queue, [](TLambdaThread&) { throw std::runtime_error("access denied"); });
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(worker.ExitCode(), 1u);
  ASSERT_TRUE(worker.FatalException());
  EXPECT_THROW(std::rethrow_exception(worker.FatalException()), std::runtime_error);
}

TEST(Thread, ReturnValueOfStillActiveIsNotMistakenForRunning) {
  TSyncQueue queue;
  TLambdaThread worker(queue, [](TLambdaThread& self) { self.SetReturnValue(ThreadStillActive); });
  worker.Start();
  worker.WaitFor();
  EXPECT_TRUE(worker.Finished());
}

std::atomic<int> GAppliedPriority{-1};
std::atomic<bool> GAppliedOnWorker{false};
std::thread::id GTestThread;

TEST(Thread, PriorityIsAppliedOnTheNewThread) {
  GTestThread = std::this_thread::get_id();
  SetThreadPriorityHook([](TThreadPriority priority) {
    GAppliedPriority = priority;
    GAppliedOnWorker = std::this_thread::get_id() != GTestThread;
  });
  TSyncQueue queue;
  TLambdaThread worker(queue, [](TLambdaThread&) {});
  worker.SetPriority(tpHighest);
  worker.Start();
  worker.WaitFor();
  SetThreadPriorityHook(nullptr);
  EXPECT_EQ(GAppliedPriority, tpHighest);
  EXPECT_TRUE(GAppliedOnWorker);
}

// A step that itself waits for another worker (a refresh that stops the running enumeration)
// keeps serving that worker's steps from inside the step.
TEST(Thread, AStepCanWaitForAnotherWorkerThatSynchronizes) {
  TSyncQueue queue;
  std::vector<std::string> order;  // owner thread only
  TLambdaThread enumeration(queue, [&](TLambdaThread& self) {
    while (!self.Terminated()) self.Synchronize([] {});
    self.Synchronize([&] { order.push_back("enumeration's last step"); });
  });
  TLambdaThread patch(queue, [&](TLambdaThread& self) {
    self.Synchronize([&] {
      order.push_back("refresh begins");
      enumeration.Terminate();
      enumeration.WaitFor();
      order.push_back("refresh ends");
    });
  });
  enumeration.Start();
  patch.Start();
  patch.WaitFor();
  const std::vector<std::string> expected = {"refresh begins", "enumeration's last step",
                                             "refresh ends"};
  EXPECT_EQ(order, expected);
}

// A step that opens a modal box, from which the user stops that same worker (the busy dialog's
// close button): the worker cannot end before the step returns, so the wait must not block.
TEST(Thread, AWaitFromInsideTheWorkersOwnStepReturnsAtOnce) {
  TSyncQueue queue;
  std::vector<std::string> order;  // owner thread only
  TLambdaThread worker(queue, [&](TLambdaThread& self) {
    self.Synchronize([&] {
      // A nested step of another worker on top does not hide the one below it.
      TLambdaThread other(queue, [&](TLambdaThread& inner) {
        inner.Synchronize([&] {
          self.Terminate();
          order.push_back(self.WaitFor() ? "ended inside its step" : "still running");
        });
      });
      other.Start();
      EXPECT_TRUE(other.WaitFor());
      order.push_back(self.WaitFor() ? "ended inside its step" : "still running");
    });
    if (self.Terminated()) self.Synchronize([&] { order.push_back("last step"); });
  });
  worker.Start();
  EXPECT_TRUE(worker.WaitFor());
  const std::vector<std::string> expected = {"still running", "still running", "last step"};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(worker.Finished());
}

// A second worker may wait for the first (not the GUI thread): a plain wait.
TEST(Thread, AWorkerCanWaitForAnother) {
  TSyncQueue queue;
  std::atomic<bool> release{false};
  TLambdaThread first(queue, [&](TLambdaThread&) {
    while (!release) std::this_thread::yield();
  });
  TLambdaThread second(queue, [&](TLambdaThread&) { first.WaitFor(); });
  first.Start();
  second.Start();
  release = true;
  second.WaitFor();
  EXPECT_TRUE(first.Finished());
}

}  // namespace
