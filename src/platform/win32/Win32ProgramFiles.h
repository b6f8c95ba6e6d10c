// The program folder on Windows, and the checks an elevated program makes before it trusts a
// folder or file (the change journal's folder goes through the same ones).
#pragma once

#include <windows.h>

#include <string>

#include "platform/ProgramFiles.h"

// "DOMAIN\name" of the account, or its SID when it cannot be looked up.
std::string AccountNameOfSid(PSID sid);

// Owner, access list and link of the path, read from the system.
TPathFacts Win32PathFacts(const std::wstring& path);

// Makes the folder with an access list that lets only SYSTEM and Administrators write and
// inherits nothing; nothing when something of that name is there. The system's code, 0 when
// made or there.
DWORD CreateSafeFolderCode(const std::wstring& path);

class TWin32ProgramFiles : public IProgramFiles {
 public:
  std::wstring ProgramFilesFolder() override;
  std::wstring RunningProgramFolder() override;
  TPathFacts Examine(const std::wstring& path) override { return Win32PathFacts(path); }
  void CreateSafeFolder(const std::wstring& path) override;
  void CopyOver(const std::wstring& from, const std::wstring& to) override;
  bool Remove(const std::wstring& path) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;
};
