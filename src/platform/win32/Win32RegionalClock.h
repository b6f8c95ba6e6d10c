// The local clock and the user's regional date and time formats, from Windows.
#pragma once

#include <string>

#include "platform/SystemRestore.h"

class TWin32RegionalClock : public IRegionalClock {
 public:
  // The formats of the given locale ("de-DE"); the user's own when none is given.
  explicit TWin32RegionalClock(std::wstring localeName = {});

  TLocalDateTime Now() override;
  std::wstring ShortDate(const TLocalDateTime& at) override;
  std::wstring LongTime(const TLocalDateTime& at) override;

 private:
  std::wstring FLocaleName;
};
