// Folders and files held in memory with owners and access lists, for the program folder's rules:
// each entry names its owner and the accounts that may write it; SYSTEM and Administrators are
// the trusted ones. Paths are matched without regard to the case of ASCII letters. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ProgramFiles.h"
#include "platform/WinErrors.h"

class TMemoryProgramFiles : public IProgramFiles {
 public:
  static constexpr const char* kSystem = "NT AUTHORITY\\SYSTEM";
  static constexpr const char* kAdministrators = "BUILTIN\\Administrators";

  TMemoryProgramFiles();

  std::wstring ProgramFilesFolder() override { return L"C:\\Program Files"; }
  std::wstring RunningProgramFolder() override;
  TPathFacts Examine(const std::wstring& path) override;
  void CreateSafeFolder(const std::wstring& path) override;
  void CopyOver(const std::wstring& from, const std::wstring& to) override;
  bool Remove(const std::wstring& path) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;

  void SetRunningProgramFolder(std::wstring folder);
  // A folder or file owned by owner that writers may write (SYSTEM and Administrators are not
  // added for you); a file holds content.
  void AddFolder(const std::wstring& path, std::string owner = kAdministrators,
                 std::vector<std::string> writers = {kSystem, kAdministrators});
  void AddFile(const std::wstring& path, std::string content, std::string owner = kAdministrators,
               std::vector<std::string> writers = {kSystem, kAdministrators});
  void MakeLink(const std::wstring& path);
  void HideAccessList(const std::wstring& path);
  bool Has(const std::wstring& path) const;
  // A file's content; empty when there is none.
  std::string Content(const std::wstring& path) const;
  std::vector<std::string> Writers(const std::wstring& path) const;
  // Deleting the file fails with code (0: it does not).
  void FailDelete(const std::wstring& path, uint32_t code = WinError::AccessDenied);

 private:
  struct TEntry {
    bool Folder = false;
    bool Link = false;
    bool AccessList = true;
    std::string Owner;
    std::vector<std::string> Writers;
    std::string Content;
    uint32_t DeleteFault = 0;
  };
  TEntry* FindLocked(const std::wstring& path);

  mutable std::mutex FLock;
  std::map<std::wstring, TEntry> FEntries;  // by upper-cased path
  std::wstring FRunningFolder = L"C:\\Users\\alice\\Downloads\\Stillmark";
};
