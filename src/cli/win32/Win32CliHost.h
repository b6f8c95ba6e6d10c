// The command line's host on Windows: the process token, the standard handles and files.
#pragma once

#include <windows.h>

#include <optional>

#include "cli/CliHost.h"

// Whether the token is elevated (TokenElevation); empty with the error code when it cannot be
// asked.
std::optional<bool> TokenIsElevated(HANDLE token, DWORD& error);

class TWin32CliHost : public ICliHost {
 public:
  bool IsElevated() override;
  bool WriteOut(std::string_view utf8, std::string& error) override;
  void WriteErr(std::string_view utf8) override;
  bool WriteOutDocument(std::wstring_view text, const std::vector<uint8_t>& bytes,
                        std::string& error) override;
  bool SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                std::string& error) override;
  bool LoadTranslation(std::string_view language) override;
};
