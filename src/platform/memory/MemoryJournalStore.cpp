#include "MemoryJournalStore.h"

void TMemoryJournalStore::Prepare() {
  std::lock_guard lock(FLock);
  if (!FUnsafe.empty()) {
    throw EJournalError("the change journal folder " + Location() + " is not safe: " + FUnsafe);
  }
}

void TMemoryJournalStore::Lock(std::chrono::milliseconds wait) {
  std::unique_lock lock(FLock);
  if (!FUnlocked.wait_for(lock, wait, [this] { return !FLocked; })) {
    throw EJournalBusy("the change journal " + Location() + " is locked by another run");
  }
  FLocked = true;
}

void TMemoryJournalStore::Unlock() {
  {
    std::lock_guard lock(FLock);
    FLocked = false;
  }
  FUnlocked.notify_all();
}

bool TMemoryJournalStore::Locked() const {
  std::lock_guard lock(FLock);
  return FLocked;
}

std::vector<std::string> TMemoryJournalStore::Files() {
  std::lock_guard lock(FLock);
  std::vector<std::string> names;
  for (const auto& file : FFiles) names.push_back(file.first);
  return names;
}

std::optional<std::string> TMemoryJournalStore::Read(const std::string& name) {
  std::lock_guard lock(FLock);
  const auto found = FFiles.find(name);
  if (found == FFiles.end()) return std::nullopt;
  return found->second;
}

void TMemoryJournalStore::Append(const std::string& name, std::string_view text) {
  std::lock_guard lock(FLock);
  if (FAppendsLeft) {
    if (*FAppendsLeft == 0) {
      throw EJournalError("the change journal " + Location() + "\\" + name +
                          " could not be written: There is not enough space on the disk.");
    }
    --*FAppendsLeft;
  }
  FFiles[name] += text;
  ++FAppends;
}

void TMemoryJournalStore::Replace(const std::string& name, std::string_view text) {
  std::lock_guard lock(FLock);
  FFiles[name] = std::string(text);
}

void TMemoryJournalStore::Rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(FLock);
  auto found = FFiles.find(from);
  if (found == FFiles.end()) throw EJournalError("no file " + from + " in " + Location());
  FFiles[to] = std::move(found->second);
  FFiles.erase(from);
}

std::string& TMemoryJournalStore::File(const std::string& name) {
  std::lock_guard lock(FLock);
  return FFiles[name];
}

bool TMemoryJournalStore::Has(const std::string& name) const {
  std::lock_guard lock(FLock);
  return FFiles.count(name) != 0;
}

void TMemoryJournalStore::SetUnsafe(std::string reason) {
  std::lock_guard lock(FLock);
  FUnsafe = std::move(reason);
}

void TMemoryJournalStore::FailAppendsAfter(std::optional<size_t> count) {
  std::lock_guard lock(FLock);
  FAppendsLeft = count;
}

size_t TMemoryJournalStore::Appends() const {
  std::lock_guard lock(FLock);
  return FAppends;
}
