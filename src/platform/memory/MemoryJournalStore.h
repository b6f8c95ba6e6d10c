// The change journal's folder held in memory, for tests: the files as strings, a folder that can
// be made to look unsafe, appends that fail after a given number, and the lock that the journals
// of several "processes" on the same store share.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ChangeJournal.h"

class TMemoryJournalStore : public IJournalStore {
 public:
  std::string Location() override { return "C:\\ProgramData\\Stillmark\\Journal"; }
  void Prepare() override;
  void Lock(std::chrono::milliseconds wait) override;
  void Unlock() override;
  std::vector<std::string> Files() override;
  std::optional<std::string> Read(const std::string& name) override;
  void Append(const std::string& name, std::string_view text) override;
  void Replace(const std::string& name, std::string_view text) override;
  void Rename(const std::string& from, const std::string& to) override;

  // Direct access for tests; no faults apply.
  std::string& File(const std::string& name);
  bool Has(const std::string& name) const;
  // Prepare raises with this reason while it is set.
  void SetUnsafe(std::string reason);
  // Appends after the next count succeed fail; empty: never.
  void FailAppendsAfter(std::optional<size_t> count);
  size_t Appends() const;
  bool Locked() const;

 private:
  mutable std::mutex FLock;
  std::map<std::string, std::string> FFiles;
  std::string FUnsafe;
  std::optional<size_t> FAppendsLeft;
  size_t FAppends = 0;
  bool FLocked = false;
  std::condition_variable FUnlocked;
};
