// The change journal's folder on Windows: under the machine's program data, created with an access
// list that lets only SYSTEM and Administrators write, and refused (naming the path) when a folder
// or file there could be written by others, is owned by someone else or is a link.
#pragma once

#include <windows.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "platform/ChangeJournal.h"
#include "platform/JournalingPlatform.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Platform.h"

// "C:\ProgramData\Stillmark\Journal", from the known folder (not from the environment, which the
// caller of an elevated program controls).
std::wstring DefaultJournalFolder();

// Why a folder or file may not hold the journal: a link or reparse point, an owner other than
// SYSTEM, Administrators or the elevated account running us, or an access list that lets anyone
// else write. Empty when it is safe or does not exist.
std::string JournalPathProblem(const std::wstring& path);

class TWin32JournalStore : public IJournalStore {
 public:
  // The folder, and the folder above it that the program owns (created the same way); both are
  // checked. Empty: DefaultJournalFolder().
  explicit TWin32JournalStore(std::wstring folder = {});
  std::string Location() override;
  void Prepare() override;
  // The lock is journal.lock in the folder, opened with no sharing for as long as a run lasts:
  // another process's open fails until the run ends (or its process does).
  void Lock(std::chrono::milliseconds wait) override;
  void Unlock() override;
  std::vector<std::string> Files() override;
  std::optional<std::string> Read(const std::string& name) override;
  void Append(const std::string& name, std::string_view text) override;
  void Replace(const std::string& name, std::string_view text) override;
  void Rename(const std::string& from, const std::string& to) override;

 private:
  std::wstring PathOf(const std::string& name) const;
  void CheckFile(const std::wstring& path) const;

  std::wstring FFolder;
  std::mutex FLock;
  TKernelHandle FLockFile;
  // Files kept open for appending while the lock is held, checked once when opened.
  std::map<std::string, TKernelHandle> FAppending;
};

// The real system with every change journalled: the one object the program and the command line
// install at start-up, so nothing they run can change the system around the journal.
class TWin32JournaledPlatform {
 public:
  // program: "Stillmark" or "stillmark-cli", for the journal's run entries.
  explicit TWin32JournaledPlatform(std::string program, std::wstring folder = {},
                                   TComModel schedulerApartment = TComModel::SingleThreaded);
  IPlatform& Platform() { return FJournaled; }
  // The same system without the journal: for a program that goes on, unrecorded, when the journal
  // cannot be kept.
  IPlatform& Unjournaled() { return FSystem; }
  TChangeJournal& Journal() { return FJournal; }

 private:
  TWin32Platform FSystem;
  TWin32JournalStore FStore;
  TChangeJournal FJournal;
  TJournalingPlatform FJournaled;
};

// "DOMAIN\name" of the account the process runs as; empty when it cannot be asked.
std::string CurrentAccountName();
