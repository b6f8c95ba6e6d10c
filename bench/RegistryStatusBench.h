// Times full reads of the status of every registry probe of the catalogue and, where one is
// given, the floor: the fewest registry calls that read the same values (open, query, close per
// value and view).
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>

#include "probes/UntRules.h"

using TRegistryFloor = std::function<void(const TRegistryPatcherList&)>;

inline void BenchRegistryStatus(const char* where, IRegistry& registry, int rounds,
                                const TRegistryFloor& floor = nullptr) {
  TRegistryPatcherList list;
  LoadRegistryRules(list, registry, true);
  using Clock = std::chrono::steady_clock;

  // The first read creates every missing key and value, as on a fresh Windows 10 machine.
  auto start = Clock::now();
  for (const auto& probe : list) (void)probe->Status();
  const double first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  // Alternated, so that both see the same machine load.
  double each = 0;
  double floorEach = 0;
  for (int round = 0; round < rounds; ++round) {
    start = Clock::now();
    for (const auto& probe : list) (void)probe->Status();
    each += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!floor) continue;
    start = Clock::now();
    floor(list);
    floorEach += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  each /= rounds;
  floorEach /= rounds;
  std::printf(
      "%s: status of %zu registry probes: first read (creating keys) %.3f ms, "
      "then %.3f ms per full read (%d rounds)\n",
      where, list.size(), first, each, rounds);
  if (floor) {
    std::printf(
        "%s: the three-call floor (open, query, close per value and view): %.3f ms, "
        "ratio %.2fx\n",
        where, floorEach, floorEach > 0 ? each / floorEach : 0.0);
  }
}
