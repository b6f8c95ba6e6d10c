// The in-memory machine's user profiles: the listing a test sets, account names, hive files that
// load into its registry and faults for a hive that will not load.
#pragma once

#include <map>
#include <string>

#include "platform/UserProfiles.h"
#include "platform/memory/MemoryRegistry.h"

class TMemoryUserProfiles : public IUserProfiles {
 public:
  explicit TMemoryUserProfiles(TMemoryRegistry& registry) : FRegistry(registry) {}

  TProfileListing ListProfiles() override { return FListing; }
  void LoadHive(const std::wstring& keyName, const std::wstring& file) override;
  uint32_t UnloadHive(const std::wstring& keyName) override {
    return FRegistry.UnloadHive(keyName);
  }
  std::wstring AccountName(const std::wstring& sid) override;
  std::wstring HiveKeyPrefix() override { return L"Stillmark-4242"; }

  void SetListing(TProfileListing listing) { FListing = std::move(listing); }
  void SetAccountName(const std::wstring& sid, std::wstring name) { FNames[sid] = std::move(name); }
  // The file fails to load with code (in use by another process, damaged).
  void FailLoad(const std::wstring& file, uint32_t code) { FLoadFaults[file] = code; }
  size_t Loads() const { return FLoads; }

 private:
  TMemoryRegistry& FRegistry;
  TProfileListing FListing;
  std::map<std::wstring, std::wstring> FNames;
  std::map<std::wstring, uint32_t> FLoadFaults;
  size_t FLoads = 0;
};
