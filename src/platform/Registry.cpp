#include "Registry.h"

#include <utility>

TRegKey::TRegKey(TRegKey&& other) noexcept
    : FRegistry(std::exchange(other.FRegistry, nullptr)),
      FHandle(std::exchange(other.FHandle, 0)) {}

TRegKey& TRegKey::operator=(TRegKey&& other) noexcept {
  if (this != &other) {
    Reset();
    FRegistry = std::exchange(other.FRegistry, nullptr);
    FHandle = std::exchange(other.FHandle, 0);
  }
  return *this;
}

void TRegKey::Reset() {
  if (FRegistry) FRegistry->CloseKey(FHandle);
  FRegistry = nullptr;
  FHandle = 0;
}

uint32_t TRegKey::Query(std::wstring_view name, TRegValue& value) const {
  if (!FRegistry) return WinError::InvalidHandle;
  return FRegistry->QueryValue(FHandle, name, value);
}

uint32_t TRegKey::Set(std::wstring_view name, uint32_t type, std::span<const uint8_t> data) const {
  if (!FRegistry) return WinError::InvalidHandle;
  return FRegistry->SetValue(FHandle, name, type, data);
}

namespace {
template <typename Call>
uint32_t Acquire(IRegistry& registry, TRegKey& key, Call&& call) {
  key.Reset();
  IRegistry::Handle handle = 0;
  const uint32_t rc = call(handle);
  if (rc == WinError::Success) key = TRegKey(registry, handle);
  return rc;
}
}  // namespace

uint32_t OpenRegKey(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                    uint32_t access, TRegKey& key) {
  return Acquire(registry, key,
                 [&](IRegistry::Handle& h) { return registry.OpenKey(root, path, access, h); });
}

uint32_t CreateRegKey(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                      uint32_t access, TRegKey& key) {
  return Acquire(registry, key,
                 [&](IRegistry::Handle& h) { return registry.CreateKey(root, path, access, h); });
}

bool RegKeyExists(IRegistry& registry, TRegistryRoot root, std::wstring_view path,
                  uint32_t viewFlag) {
  TRegKey key;
  return OpenRegKey(registry, root, path, RegAccess::ExistenceTest | viewFlag, key) ==
         WinError::Success;
}

std::wstring RegRootName(TRegistryRoot root) {
  return root == TRegistryRoot::LocalMachine ? L"HKLM" : L"HKCU";
}
