#include "TimingLog.h"

#include <chrono>
#include <cstdlib>

namespace {

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TTimingLog::TTimingLog(const char* APath) {
  if (APath && *APath) FFile = std::fopen(APath, "a");
}

TTimingLog::~TTimingLog() {
  if (FFile) std::fclose(FFile);
}

void TTimingLog::Mark(std::string_view AName) {
  if (FFile) Write(AName, NowMicros());
}

void TTimingLog::MarkAt(std::string_view AName, int64_t AMicros) {
  if (FFile) Write(AName, AMicros);
}

void TTimingLog::MarkWhenPainted(std::string_view AName) {
  if (FFile) FPending.emplace_back(AName);
}

void TTimingLog::Idle() {
  if (!FFile || FPending.empty()) return;
  const int64_t now = NowMicros();
  for (const std::string& name : FPending) Write(name, now);
  FPending.clear();
}

void TTimingLog::Write(std::string_view AName, int64_t AMicros) {
  const std::lock_guard lock(FLock);
  std::fprintf(FFile, "%.*s %lld\n", static_cast<int>(AName.size()), AName.data(),
               static_cast<long long>(AMicros));
  // Read while the process runs, and the process may be ended from outside.
  std::fflush(FFile);
}

TTimingLog& TimingLog::Process() {
  static TTimingLog log(std::getenv("STILLMARK_TIMING_LOG"));
  return log;
}
