#include "Registry.h"

#include <array>
#include <utility>

#include "TextConvert.h"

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
  switch (root) {
    case TRegistryRoot::LocalMachine:
      return L"HKLM";
    case TRegistryRoot::Users:
      return L"HKU";
    case TRegistryRoot::CurrentUser:
      break;
  }
  return L"HKCU";
}

namespace {

// Keys under HKLM\SOFTWARE that both views share (the rest of HKLM\SOFTWARE is redirected to
// WOW6432Node for the 32-bit view). Upper case, relative to SOFTWARE.
constexpr std::array<std::wstring_view, 12> kSharedSoftwareKeys = {
    L"POLICIES",
    L"MICROSOFT\\WINDOWS\\CURRENTVERSION\\POLICIES",
    L"MICROSOFT\\WINDOWS\\CURRENTVERSION\\GROUP POLICY",
    L"MICROSOFT\\WINDOWS\\CURRENTVERSION\\SETUP",
    L"MICROSOFT\\WINDOWS\\CURRENTVERSION\\APP PATHS",
    L"MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\FONTS",
    L"MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\PROFILELIST",
    L"MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\TIME ZONES",
    L"MICROSOFT\\SYSTEMCERTIFICATES",
    L"MICROSOFT\\RPC",
    L"CLIENTS",
    L"REGISTEREDAPPLICATIONS",
};

bool IsUnder(std::wstring_view path, std::wstring_view prefix) {
  return path.size() >= prefix.size() && path.substr(0, prefix.size()) == prefix &&
         (path.size() == prefix.size() || path[prefix.size()] == L'\\');
}

}  // namespace

std::optional<std::wstring> Wow64RedirectedPath(TRegistryRoot root, std::wstring_view path) {
  if (root != TRegistryRoot::LocalMachine) return std::nullopt;
  const std::wstring upper = UpperAscii(path);
  if (!IsUnder(upper, L"SOFTWARE") || upper.size() == 8) return std::nullopt;
  const std::wstring_view below = std::wstring_view(upper).substr(9);
  if (IsUnder(below, L"WOW6432NODE")) return std::nullopt;
  for (auto shared : kSharedSoftwareKeys) {
    if (IsUnder(below, shared)) return std::nullopt;
  }
  return std::wstring(path.substr(0, 8)) + L"\\WOW6432Node" + std::wstring(path.substr(8));
}
