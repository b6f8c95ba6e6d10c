// How long a worker waits for one step handed to the GUI thread, when the GUI thread is in a
// serving wait (the TerminateAndWait case). Prints figures; asserts nothing.
#include <chrono>
#include <cstdio>

#include "threads/SyncQueue.h"
#include "threads/Thread.h"

namespace {

class TStepper : public TThread {
 public:
  TStepper(TSyncQueue& queue, int steps) : TThread(queue), FSteps(steps) {}
  ~TStepper() override { WaitFor(); }
  long Total = 0;

 protected:
  void Execute() override {
    for (int i = 0; i < FSteps; ++i) Synchronize([this] { ++Total; });
  }

 private:
  int FSteps;
};

}  // namespace

int main() {
  TSyncQueue queue;
  for (int steps : {1000, 10000, 100000}) {
    TStepper worker(queue, steps);
    const auto start = std::chrono::steady_clock::now();
    worker.Start();
    worker.WaitFor();
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%6d steps: %8.1f ms, %6.2f us per step\n", steps, elapsed.count() / 1000,
                elapsed.count() / steps);
  }
  return 0;
}
