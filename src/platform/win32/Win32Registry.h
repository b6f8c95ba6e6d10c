// The registry seam on the Windows registry functions.
#pragma once

#include "platform/Registry.h"

class TWin32Registry : public IRegistry {
 public:
  uint32_t OpenKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                   Handle& key) override;
  uint32_t CreateKey(TRegistryRoot root, std::wstring_view path, uint32_t access,
                     Handle& key) override;
  uint32_t QueryValue(Handle key, std::wstring_view name, TRegValue& value) override;
  uint32_t SetValue(Handle key, std::wstring_view name, uint32_t type,
                    std::span<const uint8_t> data) override;
  void CloseKey(Handle key) override;
  uint32_t DeleteValue(Handle key, std::wstring_view name) override;
  uint32_t DeleteEmptyKey(TRegistryRoot root, std::wstring_view path, uint32_t viewFlag) override;
  std::wstring ProcessUserSid() override;
};

// The SID of the account the process runs as ("S-1-5-21-..."), read once; empty when the token
// cannot be asked.
std::wstring Win32ProcessUserSid();
// The SID of a token's user; empty when it cannot be asked. token: a HANDLE.
std::wstring Win32TokenUserSid(void* token);
