#include "MemoryProgramFiles.h"

#include <algorithm>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

std::wstring KeyOf(const std::wstring& path) {
  std::wstring key = UpperAscii(path);
  while (key.size() > 3 && key.back() == L'\\') key.pop_back();
  return key;
}

std::wstring ParentKey(const std::wstring& key) {
  const size_t slash = key.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
}

bool Trusted(const std::string& account) {
  return account == TMemoryProgramFiles::kSystem || account == TMemoryProgramFiles::kAdministrators;
}

}  // namespace

TMemoryProgramFiles::TMemoryProgramFiles() {
  // Program Files as Windows sets it up: owned by its installer, written by administrators only.
  AddFolder(L"C:\\Program Files", "NT SERVICE\\TrustedInstaller",
            {"NT SERVICE\\TrustedInstaller", kSystem, kAdministrators});
}

std::wstring TMemoryProgramFiles::RunningProgramFolder() {
  std::lock_guard lock(FLock);
  return FRunningFolder;
}

void TMemoryProgramFiles::SetRunningProgramFolder(std::wstring folder) {
  std::lock_guard lock(FLock);
  FRunningFolder = std::move(folder);
}

TMemoryProgramFiles::TEntry* TMemoryProgramFiles::FindLocked(const std::wstring& path) {
  const auto found = FEntries.find(KeyOf(path));
  return found == FEntries.end() ? nullptr : &found->second;
}

TPathFacts TMemoryProgramFiles::Examine(const std::wstring& path) {
  std::lock_guard lock(FLock);
  TPathFacts facts;
  const TEntry* entry = FindLocked(path);
  if (!entry) return facts;
  facts.Exists = true;
  facts.Link = entry->Link;
  facts.Owner = entry->Owner;
  facts.OwnerTrusted = Trusted(entry->Owner);
  facts.HasAccessList = entry->AccessList;
  for (const auto& writer : entry->Writers) {
    if (!Trusted(writer)) {
      facts.OtherWriter = writer;
      break;
    }
  }
  return facts;
}

void TMemoryProgramFiles::CreateSafeFolder(const std::wstring& path) {
  std::lock_guard lock(FLock);
  if (FindLocked(path)) return;
  if (!FindLocked(ParentKey(KeyOf(path)))) {
    throw EOSError(ToUtf8(path), "CreateDirectoryW", WinError::PathNotFound);
  }
  TEntry& entry = FEntries[KeyOf(path)];
  entry.Folder = true;
  entry.Owner = kAdministrators;
  entry.Writers = {kSystem, kAdministrators};
}

void TMemoryProgramFiles::CopyOver(const std::wstring& from, const std::wstring& to) {
  std::lock_guard lock(FLock);
  const TEntry* source = FindLocked(from);
  if (!source || source->Folder) {
    throw EOSError(ToUtf8(from), "CopyFileW", WinError::FileNotFound);
  }
  const TEntry* folder = FindLocked(ParentKey(KeyOf(to)));
  if (!folder || !folder->Folder) throw EOSError(ToUtf8(to), "CopyFileW", WinError::PathNotFound);
  const std::string content = source->Content;
  TEntry* target = FindLocked(to);
  if (!target) {
    // A new file takes the access list its folder hands down.
    TEntry made;
    made.Owner = kAdministrators;
    made.Writers = folder->Writers;
    target = &(FEntries[KeyOf(to)] = made);
  }
  target->Content = content;
}

bool TMemoryProgramFiles::Remove(const std::wstring& path) {
  std::lock_guard lock(FLock);
  const TEntry* entry = FindLocked(path);
  if (!entry || entry->Folder) return false;
  if (entry->DeleteFault != 0) throw EOSError(ToUtf8(path), "DeleteFileW", entry->DeleteFault);
  FEntries.erase(KeyOf(path));
  return true;
}

bool TMemoryProgramFiles::RemoveEmptyFolder(const std::wstring& path) {
  std::lock_guard lock(FLock);
  const TEntry* entry = FindLocked(path);
  if (!entry || !entry->Folder) return false;
  const std::wstring key = KeyOf(path);
  for (const auto& [other, unused] : FEntries) {
    if (ParentKey(other) == key) return false;
  }
  FEntries.erase(key);
  return true;
}

void TMemoryProgramFiles::AddFolder(const std::wstring& path, std::string owner,
                                    std::vector<std::string> writers) {
  std::lock_guard lock(FLock);
  TEntry& entry = FEntries[KeyOf(path)];
  entry = {};
  entry.Folder = true;
  entry.Owner = std::move(owner);
  entry.Writers = std::move(writers);
}

void TMemoryProgramFiles::AddFile(const std::wstring& path, std::string content, std::string owner,
                                  std::vector<std::string> writers) {
  std::lock_guard lock(FLock);
  TEntry& entry = FEntries[KeyOf(path)];
  entry = {};
  entry.Owner = std::move(owner);
  entry.Writers = std::move(writers);
  entry.Content = std::move(content);
}

void TMemoryProgramFiles::MakeLink(const std::wstring& path) {
  std::lock_guard lock(FLock);
  if (TEntry* entry = FindLocked(path)) entry->Link = true;
}

void TMemoryProgramFiles::HideAccessList(const std::wstring& path) {
  std::lock_guard lock(FLock);
  if (TEntry* entry = FindLocked(path)) entry->AccessList = false;
}

bool TMemoryProgramFiles::Has(const std::wstring& path) const {
  std::lock_guard lock(FLock);
  return FEntries.count(KeyOf(path)) != 0;
}

std::string TMemoryProgramFiles::Content(const std::wstring& path) const {
  std::lock_guard lock(FLock);
  const auto found = FEntries.find(KeyOf(path));
  return found == FEntries.end() ? std::string() : found->second.Content;
}

std::vector<std::string> TMemoryProgramFiles::Writers(const std::wstring& path) const {
  std::lock_guard lock(FLock);
  const auto found = FEntries.find(KeyOf(path));
  return found == FEntries.end() ? std::vector<std::string>() : found->second.Writers;
}

void TMemoryProgramFiles::FailDelete(const std::wstring& path, uint32_t code) {
  std::lock_guard lock(FLock);
  if (TEntry* entry = FindLocked(path)) entry->DeleteFault = code;
}
