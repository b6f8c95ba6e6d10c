// The command line's host on Windows: the process token, the standard handles, files, the local
// date and time and the restore point.
#pragma once

#include <windows.h>

#include <optional>

#include "cli/CliHost.h"

// Whether the token is elevated (TokenElevation); empty with the error code when it cannot be
// asked.
std::optional<bool> TokenIsElevated(HANDLE token, DWORD& error);

// "Stillmark " and the date in the user's short format, a blank and the time in the user's long
// format; at exactly midnight the date alone.
std::wstring RestorePointDescriptionAt(const SYSTEMTIME& localTime);

class TWin32CliHost : public ICliHost {
 public:
  bool IsElevated() override;
  void WriteOut(std::string_view utf8) override;
  void WriteErr(std::string_view utf8) override;
  void WriteOutDocument(std::wstring_view text, const std::vector<uint8_t>& bytes) override;
  bool SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                std::string& error) override;
  std::wstring DefaultRestorePointDescription() override;
  TRestorePointOutcome CreateRestorePoint(const std::wstring& description) override;
};
