// What the timing log costs when it is off (STILLMARK_TIMING_LOG unset): the calls a listing
// makes, each timed over many rounds. Prints figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/TimingLog.h"

int main() {
  if (std::getenv("STILLMARK_TIMING_LOG")) {
    std::printf("timing log off: not measured, STILLMARK_TIMING_LOG is set\n");
    return 0;
  }
  constexpr int kRounds = 10'000'000;
  TimingLog::Start();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    TimingLog::Mark("listing-registry");
    TimingLog::MarkWhenPainted("tree-painted");
    TimingLog::Idle();
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  // A listing makes six of these calls, and its message loop one Idle per wait.
  std::printf("timing log off: %.2f ns for a mark, a mark when painted and an idle together\n",
              spent.count() / kRounds);
  return 0;
}
