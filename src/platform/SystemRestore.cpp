#include "SystemRestore.h"

#include <cstdio>

std::wstring RestorePointDescription(const TLocalDateTime& at, IRegionalClock& clock) {
  std::wstring text = L"Stillmark " + clock.ShortDate(at);
  const bool midnight = at.Hour == 0 && at.Minute == 0 && at.Second == 0 && at.Milliseconds == 0;
  if (!midnight) text += L" " + clock.LongTime(at);
  return text;
}

std::string TRestorePointOutcome::Text() const {
  if (Succeeded) return {};
  // A failure outside the system's calls has words only.
  if (Call.empty()) return Reason;
  char code[16];
  std::snprintf(code, sizeof(code), "0x%08X", static_cast<unsigned>(Code));
  std::string text = Call + " failed with " + code;
  if (!Reason.empty()) text += " (" + Reason + ")";
  return text;
}
