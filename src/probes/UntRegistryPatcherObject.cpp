#include "UntRegistryPatcherObject.h"

#include <array>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

// The two passes of every read and write: the 32-bit view first, then the 64-bit view, which
// therefore decides the status whenever its key and value exist.
constexpr std::array<uint32_t, 2> kPassViews = {RegAccess::Wow64_32Key, RegAccess::Wow64_64Key};

TRegistryRoot RootOf(TRegistryHive hive) {
  return hive == rhLocalMachine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser;
}

const char* RegTypeName(uint32_t type) {
  switch (type) {
    case RegType::None:
      return "REG_NONE";
    case RegType::Sz:
      return "REG_SZ";
    case RegType::ExpandSz:
      return "REG_EXPAND_SZ";
    case RegType::Binary:
      return "REG_BINARY";
    case RegType::Dword:
      return "REG_DWORD";
    case RegType::MultiSz:
      return "REG_MULTI_SZ";
    case RegType::Qword:
      return "REG_QWORD";
    default:
      return "an unknown type";
  }
}

[[noreturn]] void RaiseWrongType(const std::string& subject, const TRegValue& stored,
                                 const char* expected) {
  throw EOSError(subject, "RegQueryValueExW", WinError::DatatypeMismatch,
                 std::string("the value is ") + RegTypeName(stored.Type) + " with " +
                     std::to_string(stored.Data.size()) + " bytes, " + expected + " was expected");
}

}  // namespace

TRegistryPatch::TRegistryPatch(IRegistry& registry, TRegistryHive AHive)
    : FHive(AHive), FRegistry(registry) {}

std::wstring TRegistryPatch::RelativeKeyPath() const {
  size_t start = 0;
  while (start < FKeyPath.size() && FKeyPath[start] == L'\\') ++start;
  return FKeyPath.substr(start);
}

std::wstring TRegistryPatch::DisplayPath() const {
  return RegRootName(RootOf(FHive)) + L"\\" + RelativeKeyPath() + L"\\" + FValueName;
}

std::string TRegistryPatch::Subject(uint32_t view) const {
  return ToUtf8(DisplayPath()) +
         (view == RegAccess::Wow64_32Key ? " (32-bit view)" : " (64-bit view)");
}

void TRegistryPatch::Write(const TRegKey& key, const TRegValue& value, uint32_t view) const {
  const uint32_t rc = key.Set(FValueName, value.Type, value.Data);
  if (rc != WinError::Success) throw EOSError(Subject(view), "RegSetValueExW", rc);
}

TPatchStatus TRegistryPatch::Status() const {
  TPatchStatus result = psUnknown;
  const bool createKey = FOwner != nullptr && FOwner->CreateKey();
  const TRegistryRoot root = RootOf(FHive);
  const std::wstring path = RelativeKeyPath();
  for (const uint32_t view : kPassViews) {
    if (!RegKeyExists(FRegistry, root, path, view)) {
      if (!createKey) continue;
      TRegKey created;
      const uint32_t rc = CreateRegKey(FRegistry, root, path, RegAccess::AllAccess | view, created);
      if (rc != WinError::Success) throw EOSError(Subject(view), "RegCreateKeyExW", rc);
    }
    TRegKey key;
    // A key that exists but refuses full access counts as missing in this pass.
    if (OpenRegKey(FRegistry, root, path, RegAccess::AllAccess | view, key) != WinError::Success) {
      continue;
    }
    TRegValue stored;
    uint32_t rc = key.Query(FValueName, stored);
    if (rc == WinError::FileNotFound) {
      if (!createKey) continue;
      Write(key, ValueFor(pmUnpatch), view);
      rc = key.Query(FValueName, stored);
    }
    if (rc != WinError::Success) throw EOSError(Subject(view), "RegQueryValueExW", rc);
    result = Compare(stored, Subject(view));
  }
  return result;
}

bool TRegistryPatch::Apply(TPatchMode APatchMode) const {
  const TPatchStatus status = Status();
  if (status == psUnknown || (APatchMode == pmPatch && status == psPatched) ||
      (APatchMode == pmUnpatch && status == psUnpatched)) {
    return false;
  }
  bool result = false;
  const TRegistryRoot root = RootOf(FHive);
  const std::wstring path = RelativeKeyPath();
  const TRegValue value = ValueFor(APatchMode);
  for (const uint32_t view : kPassViews) {
    TRegKey key;
    if (OpenRegKey(FRegistry, root, path, RegAccess::AllAccess | view, key) != WinError::Success) {
      return result;
    }
    TRegValue stored;
    const uint32_t rc = key.Query(FValueName, stored);
    if (rc == WinError::FileNotFound) return result;
    if (rc != WinError::Success) throw EOSError(Subject(view), "RegQueryValueExW", rc);
    Write(key, value, view);
    result = true;
  }
  return result;
}

TRegValue TRegistryPatchString::ValueFor(TPatchMode mode) const {
  return {RegType::Sz, EncodeRegString(mode == pmPatch ? FPatchedValue : FDefaultValue)};
}

TPatchStatus TRegistryPatchString::Compare(const TRegValue& stored,
                                           const std::string& subject) const {
  if (stored.Type != RegType::Sz && stored.Type != RegType::ExpandSz) {
    RaiseWrongType(subject, stored, "REG_SZ");
  }
  return SameTextAscii(DecodeRegString(stored.Data), FDefaultValue) ? psUnpatched : psPatched;
}

TRegValue TRegistryPatchInteger::ValueFor(TPatchMode mode) const {
  return {RegType::Dword,
          EncodeRegDword(static_cast<uint32_t>(mode == pmPatch ? FPatchedValue : FDefaultValue))};
}

TPatchStatus TRegistryPatchInteger::Compare(const TRegValue& stored,
                                            const std::string& subject) const {
  uint32_t value = 0;
  if (stored.Type != RegType::Dword || !DecodeRegDword(stored.Data, value)) {
    RaiseWrongType(subject, stored, "REG_DWORD with 4 bytes");
  }
  return static_cast<int32_t>(value) == FDefaultValue ? psUnpatched : psPatched;
}

TRegistryPatcher::TRegistryPatcher(std::wstring AName, bool ACreateKey)
    : FName(std::move(AName)), FCreateKey(ACreateKey) {}

void TRegistryPatcher::Add(std::unique_ptr<TRegistryPatch> AItem) {
  if (!AItem) return;
  AItem->SetOwner(this);
  FPatchs.push_back(std::move(AItem));
}

TPatchStatus TRegistryPatcher::Status() const {
  TPatchStatus result = psUnknown;
  for (const auto& patch : FPatchs) {
    switch (patch->Status()) {
      case psUnpatched:
        result = psUnpatched;
        break;
      case psPatched:
        if (result == psUnknown) result = psPatched;
        break;
      case psUnknown:
        break;
    }
  }
  return result;
}

bool TRegistryPatcher::Apply(TPatchMode APatchMode) const {
  bool result = true;
  for (const auto& patch : FPatchs) {
    if (!patch->Apply(APatchMode)) result = false;
  }
  return result;
}
