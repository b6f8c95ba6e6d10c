#include "MemoryUserProfiles.h"

#include "platform/OsError.h"
#include "platform/TextConvert.h"

void TMemoryUserProfiles::LoadHive(const std::wstring& keyName, const std::wstring& file) {
  uint32_t rc = WinError::Success;
  if (const auto fault = FLoadFaults.find(file); fault != FLoadFaults.end()) {
    rc = fault->second;
  } else {
    rc = FRegistry.LoadHive(keyName, file);
  }
  if (rc != WinError::Success) throw EOSError(ToUtf8(file), "RegLoadKeyW", rc);
  ++FLoads;
}

std::wstring TMemoryUserProfiles::AccountName(const std::wstring& sid) {
  const auto found = FNames.find(sid);
  return found == FNames.end() ? std::wstring() : found->second;
}
