#include "KySettings.h"

#include "platform/OsError.h"
#include "platform/Platform.h"
#include "platform/TextConvert.h"

namespace {

constexpr std::wstring_view kKeyPrefix = L"SOFTWARE\\Corvane\\";
// KEY_ALL_ACCESS in the 64-bit view.
constexpr uint32_t kAccess = RegAccess::AllAccess | RegAccess::Wow64_64Key;
// Reading only, in the same view: for a key whose access list refuses changes.
constexpr uint32_t kReadAccess = RegAccess::ExistenceTest | RegAccess::Wow64_64Key;

}  // namespace

// The one open key of a store: its root, its access mask and the path it was opened with.
class TKyCustomSettings::TRegistryAccessor {
 public:
  TRegistryAccessor(IRegistry& registry, uint32_t access) : FRegistry(registry), FAccess(access) {}

  void SetRootKey(TRegistryRoot root) { FRoot = root; }

  bool KeyExists(const std::wstring& path) const {
    return RegKeyExists(FRegistry, FRoot, path, FAccess & RegAccess::ViewMask);
  }

  bool CreateKey(const std::wstring& path) const {
    TRegKey created;
    return CreateRegKey(FRegistry, FRoot, path, FAccess, created) == WinError::Success;
  }

  // Opens the key, creating it when allowed; the current path is the key's from then on.
  // The system's code.
  uint32_t OpenKey(const std::wstring& path, bool canCreate) {
    const uint32_t rc = canCreate ? CreateRegKey(FRegistry, FRoot, path, FAccess, FKey)
                                  : OpenRegKey(FRegistry, FRoot, path, FAccess, FKey);
    if (rc == WinError::Success) FCurrentPath = path;
    return rc;
  }

  bool OpenKeyForReading(const std::wstring& path) {
    if (OpenRegKey(FRegistry, FRoot, path, kReadAccess, FKey) != WinError::Success) return false;
    FCurrentPath = path;
    return true;
  }

  std::string Subject(std::wstring_view path) const {
    return ToUtf8(RegRootName(FRoot) + L"\\" + std::wstring(path));
  }

  const std::wstring& CurrentPath() const { return FCurrentPath; }

  bool Query(std::wstring_view name, TRegValue& value) const {
    return FKey.Query(name, value) == WinError::Success;
  }

  void Set(std::wstring_view name, uint32_t type, const std::vector<uint8_t>& data) const {
    const uint32_t rc = FKey.Set(name, type, data);
    if (rc != WinError::Success) {
      throw EOSError(Subject(FCurrentPath + L"\\" + std::wstring(name)), "RegSetValueExW", rc);
    }
  }

 private:
  IRegistry& FRegistry;
  uint32_t FAccess;
  TRegistryRoot FRoot = TRegistryRoot::CurrentUser;
  TRegKey FKey;
  std::wstring FCurrentPath;
};

TKyCustomSettings::TKyCustomSettings(TComponent* AOwner, IRegistry* registry)
    : FOwner(AOwner), FRegistryBackend(registry) {}

// Out of line: the accessor's type is complete only here. Destroying it closes the key.
TKyCustomSettings::~TKyCustomSettings() = default;

std::wstring TKyCustomSettings::KeyPath() const { return std::wstring(kKeyPrefix) + FBundleName; }

bool TKyCustomSettings::OpenKey() {
  IRegistry& registry = FRegistryBackend ? *FRegistryBackend : CurrentPlatform().SettingsRegistry();
  FRegistry.reset();  // the accessor of a failed attempt
  FRegistry = std::make_unique<TRegistryAccessor>(registry, kAccess);
  FRegistry->SetRootKey(TRegistryRoot::CurrentUser);
  FRefusal.reset();
  const std::wstring path = KeyPath();
  if (!FRegistry->KeyExists(path)) (void)FRegistry->CreateKey(path);
  const uint32_t rc = FRegistry->OpenKey(path, true);
  if (rc == WinError::Success) return true;
  FRefusal = EOSError(FRegistry->Subject(path), "RegCreateKeyExW", rc);
  // The settings stored before the key was closed to changes are still the user's.
  return FRegistry->OpenKeyForReading(path);
}

bool TKyCustomSettings::KeyCheck() {
  if (!FSuccess) {
    FSuccess = OpenKey();
    if (!FSuccess) return false;
  }
  if (!FRegistry) return false;
  return UpperAscii(KeyPath()) == UpperAscii(FRegistry->CurrentPath());
}

bool TKyCustomSettings::ValueCheck(std::wstring_view name, uint32_t wantedType, TRegValue& value) {
  if (!KeyCheck() || !FRegistry->Query(name, value)) return false;
  const uint32_t type = value.Type == RegType::ExpandSz ? RegType::Sz : value.Type;
  return type == wantedType;
}

std::wstring TKyCustomSettings::Read(std::wstring_view name, std::wstring_view defaultValue) {
  TRegValue value;
  if (!ValueCheck(name, RegType::Sz, value)) return std::wstring(defaultValue);
  return DecodeRegString(value.Data);
}

int32_t TKyCustomSettings::Read(std::wstring_view name, int32_t defaultValue) {
  TRegValue value;
  uint32_t number = 0;
  if (!ValueCheck(name, RegType::Dword, value) || !DecodeRegDword(value.Data, number)) {
    return defaultValue;
  }
  return static_cast<int32_t>(number);
}

bool TKyCustomSettings::Read(std::wstring_view name, bool defaultValue) {
  TRegValue value;
  uint32_t number = 0;
  if (!ValueCheck(name, RegType::Dword, value) || !DecodeRegDword(value.Data, number)) {
    return defaultValue;
  }
  return number == 1;
}

bool TKyCustomSettings::WriteCheck() {
  const bool usable = KeyCheck();
  if (FRefusal) throw *FRefusal;
  return usable;
}

std::optional<EOSError> TKyCustomSettings::SaveRefusal() {
  (void)KeyCheck();
  return FRefusal;
}

void TKyCustomSettings::Write(std::wstring_view name, std::wstring_view value) {
  if (!WriteCheck()) return;
  FRegistry->Set(name, RegType::Sz, EncodeRegString(value));
}

void TKyCustomSettings::Write(std::wstring_view name, int32_t value) {
  if (!WriteCheck()) return;
  FRegistry->Set(name, RegType::Dword, EncodeRegDword(static_cast<uint32_t>(value)));
}

void TKyCustomSettings::Write(std::wstring_view name, bool value) {
  Write(name, static_cast<int32_t>(value ? 1 : 0));
}
