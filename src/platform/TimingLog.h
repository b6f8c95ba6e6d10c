// An opt-in log of moments, for measuring the program from inside: when the environment variable
// STILLMARK_TIMING_LOG names a file, each moment is appended to it as one line, "NAME MICROS",
// MICROS counted from 1970-01-01 UTC on the system clock, so that moments of several processes
// (and the process's own creation time) compare. The variable is read once; without it nothing
// is opened or written and each call is one test of a flag.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TTimingLog {
 public:
  // Appends to the file at APath; off when APath is null or empty or the file cannot be opened.
  explicit TTimingLog(const char* APath);
  ~TTimingLog();
  TTimingLog(const TTimingLog&) = delete;
  TTimingLog& operator=(const TTimingLog&) = delete;

  bool On() const { return FFile != nullptr; }
  // The moment now, on any thread.
  void Mark(std::string_view AName);
  // A moment given in microseconds since 1970-01-01 UTC.
  void MarkAt(std::string_view AName, int64_t AMicros);
  // The moment the window thread next finds nothing left to do, paints included (Idle): the
  // moment what was asked for is on the screen. Window thread only, as is Idle.
  void MarkWhenPainted(std::string_view AName);
  // Called by the message loop when its queue is empty, before it waits.
  void Idle();

 private:
  void Write(std::string_view AName, int64_t AMicros);

  std::FILE* FFile = nullptr;
  std::mutex FLock;
  std::vector<std::string> FPending;
};

// The process's log, made from the environment variable at the first call.
namespace TimingLog {

TTimingLog& Process();
inline void Start() { (void)Process(); }
inline bool On() { return Process().On(); }
inline void Mark(std::string_view AName) { Process().Mark(AName); }
inline void MarkAt(std::string_view AName, int64_t AMicros) { Process().MarkAt(AName, AMicros); }
inline void MarkWhenPainted(std::string_view AName) { Process().MarkWhenPainted(AName); }
inline void Idle() { Process().Idle(); }

}  // namespace TimingLog
