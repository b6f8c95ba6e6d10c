// System Restore as the program asks for it: one restore point with a description, written in
// the user's regional date and time formats at the local time of the request.
#pragma once

#include <cstdint>
#include <string>

struct TLocalDateTime {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t Day = 0;
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  uint16_t Milliseconds = 0;
};

// The local clock and the user's regional formats.
class IRegionalClock {
 public:
  virtual ~IRegionalClock() = default;
  virtual TLocalDateTime Now() = 0;
  // The date in the user's short date format.
  virtual std::wstring ShortDate(const TLocalDateTime& at) = 0;
  // The time in the user's long time format.
  virtual std::wstring LongTime(const TLocalDateTime& at) = 0;
};

// "Stillmark " + short date + " " + long time; the date alone at exactly midnight.
std::wstring RestorePointDescription(const TLocalDateTime& at, IRegionalClock& clock);

// What became of a request for a restore point.
struct TRestorePointOutcome {
  bool Succeeded = false;
  // The step that failed ("CoCreateInstance", "ConnectServer", "CreateRestorePoint"...).
  std::string Call;
  // Its HRESULT, or the provider's non-zero return value.
  uint32_t Code = 0;
  // Words for the code, as the system gives them.
  std::string Reason;

  static TRestorePointOutcome Success() { return {true, {}, 0, {}}; }
  static TRestorePointOutcome Failure(std::string call, uint32_t code, std::string reason) {
    return {false, std::move(call), code, std::move(reason)};
  }
  // "CreateRestorePoint failed with 0x80004001 (Not implemented)"; empty on success.
  std::string Text() const;
};

class ISystemRestore {
 public:
  virtual ~ISystemRestore() = default;
  // One restore point of type APPLICATION_INSTALL (0) at BEGIN_SYSTEM_CHANGE (100). A failure of
  // the system comes back in the outcome; nothing is raised for it.
  virtual TRestorePointOutcome CreateSystemRestorePoint(const std::wstring& description) = 0;
};
