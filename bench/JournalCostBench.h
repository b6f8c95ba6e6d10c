// Times `fix --all` followed by `unfix --all` with and without the change journal, in one run,
// alternating the two so that both see the same machine and the same caches.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>

#include "cli/CliHost.h"
#include "cli/CliRun.h"

class TSilentCliHost : public ICliHost {
 public:
  bool IsElevated() override { return true; }
  bool WriteOut(std::string_view, std::string&) override { return true; }
  void WriteErr(std::string_view) override {}
  bool WriteOutDocument(std::wstring_view, const std::vector<uint8_t>&, std::string&) override {
    return true;
  }
  bool SaveFile(const std::wstring&, const std::vector<uint8_t>&, std::string&) override {
    return true;
  }
  bool LoadTranslation(std::string_view) override { return false; }
};

inline void BenchJournalCost(const char* where, IPlatform& plain, IPlatform& journalled,
                             int rounds) {
  using Clock = std::chrono::steady_clock;
  TSilentCliHost host;
  const auto fixAndUnfix = [&](IPlatform& platform) {
    const auto start = Clock::now();
    (void)RunCli({L"fix", L"--all"}, platform, host);
    const auto fixed = Clock::now();
    (void)RunCli({L"unfix", L"--all"}, platform, host);
    return std::chrono::duration<double, std::milli>(fixed - start).count();
  };
  // The first fix creates the keys: not what is compared.
  (void)fixAndUnfix(plain);
  double withoutJournal = 0;
  double withJournal = 0;
  for (int round = 0; round < rounds; ++round) {
    withoutJournal += fixAndUnfix(plain);
    withJournal += fixAndUnfix(journalled);
  }
  withoutJournal /= rounds;
  withJournal /= rounds;
  std::printf(
      "%s: fix --all without the journal %.3f ms, with it %.3f ms (%+.1f%%), mean of %d rounds\n",
      where, withoutJournal, withJournal, 100.0 * (withJournal - withoutJournal) / withoutJournal,
      rounds);
}
