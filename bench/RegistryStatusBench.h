// Times full reads of the status of every registry probe of the catalogue.
#pragma once

#include <chrono>
#include <cstdio>

#include "probes/UntRules.h"

inline void BenchRegistryStatus(const char* where, IRegistry& registry, int rounds) {
  TRegistryPatcherList list;
  LoadRegistryRules(list, registry, true);
  using Clock = std::chrono::steady_clock;

  // The first read creates every missing key and value, as on a fresh Windows 10 machine.
  auto start = Clock::now();
  for (const auto& probe : list) (void)probe->Status();
  const double first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  start = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    for (const auto& probe : list) (void)probe->Status();
  }
  const double each =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
  std::printf(
      "%s: status of %zu registry probes: first read (creating keys) %.3f ms, "
      "then %.3f ms per full read (%d rounds)\n",
      where, list.size(), first, each, rounds);
}
