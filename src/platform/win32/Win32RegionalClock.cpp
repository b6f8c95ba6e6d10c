#include "Win32RegionalClock.h"

#include <windows.h>

#include "platform/OsError.h"

namespace {

SYSTEMTIME ToSystemTime(const TLocalDateTime& at) {
  SYSTEMTIME time{};
  time.wYear = at.Year;
  time.wMonth = at.Month;
  time.wDay = at.Day;
  time.wHour = at.Hour;
  time.wMinute = at.Minute;
  time.wSecond = at.Second;
  time.wMilliseconds = at.Milliseconds;
  return time;
}

// Asks for the size first, then formats into a buffer of that size.
template <typename F>
std::wstring Formatted(const char* call, F&& format) {
  const int size = format(nullptr, 0);
  if (size <= 0) throw EOSError("regional formats", call, GetLastError());
  std::wstring text(static_cast<size_t>(size), L'\0');
  const int written = format(text.data(), size);
  if (written <= 0) throw EOSError("regional formats", call, GetLastError());
  text.resize(static_cast<size_t>(written) - 1);  // without the terminating NUL
  return text;
}

}  // namespace

TWin32RegionalClock::TWin32RegionalClock(std::wstring localeName)
    : FLocaleName(std::move(localeName)) {}

TLocalDateTime TWin32RegionalClock::Now() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  return {time.wYear,   time.wMonth,  time.wDay,         time.wHour,
          time.wMinute, time.wSecond, time.wMilliseconds};
}

std::wstring TWin32RegionalClock::ShortDate(const TLocalDateTime& at) {
  const SYSTEMTIME time = ToSystemTime(at);
  const wchar_t* locale = FLocaleName.empty() ? LOCALE_NAME_USER_DEFAULT : FLocaleName.c_str();
  return Formatted("GetDateFormatEx", [&](wchar_t* buffer, int size) {
    return GetDateFormatEx(locale, DATE_SHORTDATE, &time, nullptr, buffer, size, nullptr);
  });
}

std::wstring TWin32RegionalClock::LongTime(const TLocalDateTime& at) {
  const SYSTEMTIME time = ToSystemTime(at);
  const wchar_t* locale = FLocaleName.empty() ? LOCALE_NAME_USER_DEFAULT : FLocaleName.c_str();
  // No flags: the locale's long time format.
  return Formatted("GetTimeFormatEx", [&](wchar_t* buffer, int size) {
    return GetTimeFormatEx(locale, 0, &time, nullptr, buffer, size);
  });
}
