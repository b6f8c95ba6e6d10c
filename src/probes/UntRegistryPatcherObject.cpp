#include "UntRegistryPatcherObject.h"

#include <array>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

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

const char* RegistryViewName(uint32_t view) {
  return view == RegAccess::Wow64_32Key ? "32-bit view" : "64-bit view";
}

TRegistryPatch::TRegistryPatch(IRegistry& registry, TRegistryHive AHive)
    : FHive(AHive), FRegistry(registry) {}

TRegistryRoot TRegistryPatch::Root() const {
  return FHive == rhLocalMachine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser;
}

std::wstring TRegistryPatch::RelativeKeyPath() const {
  size_t start = 0;
  while (start < FKeyPath.size() && FKeyPath[start] == L'\\') ++start;
  return FKeyPath.substr(start);
}

std::wstring TRegistryPatch::DisplayPath() const {
  return RegRootName(Root()) + L"\\" + RelativeKeyPath() + L"\\" + FValueName;
}

std::string TRegistryPatch::Subject(uint32_t view) const {
  return ToUtf8(DisplayPath()) + " (" + RegistryViewName(view) + ")";
}

TPatchReading TRegistryPatch::Read(uint32_t view, uint32_t access) const {
  TPatchReading reading;
  reading.View = view;
  TRegKey key;
  const uint32_t opened = OpenRegKey(FRegistry, Root(), RelativeKeyPath(), access | view, key);
  if (opened != WinError::Success) {
    reading.Key =
        opened == WinError::FileNotFound ? TPatchReading::Missing : TPatchReading::Refused;
    reading.Code = opened;
    return reading;
  }
  reading.Key = TPatchReading::Present;
  ReadValue(key, reading);
  return reading;
}

void TRegistryPatch::ReadValue(const TRegKey& key, TPatchReading& reading) const {
  TRegValue stored;
  const uint32_t rc = key.Query(FValueName, stored);
  reading.Value.reset();
  if (rc == WinError::FileNotFound) return;
  if (rc != WinError::Success) throw EOSError(Subject(reading.View), "RegQueryValueExW", rc);
  reading.Value = std::move(stored);
}

void TRegistryPatch::Write(const TRegKey& key, const TRegValue& value, uint32_t view) const {
  const uint32_t rc = key.Set(FValueName, value.Type, value.Data);
  if (rc != WinError::Success) throw EOSError(Subject(view), "RegSetValueExW", rc);
}

TPatchStatus TRegistryPatch::Status() const {
  TViewKeys keys;
  return ReadStatus(keys);
}

TPatchStatus TRegistryPatch::ReadStatus(TViewKeys& keys) const {
  TPatchStatus result = psUnknown;
  const bool createKey = FOwner != nullptr && FOwner->CreateKey();
  const TRegistryRoot root = Root();
  const std::wstring path = RelativeKeyPath();
  for (size_t i = 0; i < kRegistryViews.size(); ++i) {
    const uint32_t view = kRegistryViews[i];
    TPatchReading reading;
    reading.View = view;
    TRegKey key;
    // One open answers whether the key is there and gives the handle to read it with.
    const uint32_t opened = OpenRegKey(FRegistry, root, path, RegAccess::AllAccess | view, key);
    if (opened == WinError::FileNotFound) {
      if (!createKey) continue;
      const uint32_t rc = CreateRegKey(FRegistry, root, path, RegAccess::AllAccess | view, key);
      if (rc != WinError::Success) throw EOSError(Subject(view), "RegCreateKeyExW", rc);
    } else if (opened != WinError::Success) {
      // A key that exists but refuses full access counts as missing in this pass.
      continue;
    }
    reading.Key = TPatchReading::Present;
    ReadValue(key, reading);
    if (!reading.Value && createKey) {
      Write(key, ValueFor(pmUnpatch), view);
      ReadValue(key, reading);
    }
    // Judged at once: a value of the wrong type stops the read before the next view is touched.
    const TPatchStatus status = ViewStatus(*this, reading);
    if (status != psUnknown) result = status;
    if (reading.Value) keys[i] = std::move(key);
  }
  return result;
}

bool TRegistryPatch::Apply(TPatchMode APatchMode) const {
  // The keys the status was read through are the ones written: each view is opened once.
  TViewKeys keys;
  const TPatchStatus status = ReadStatus(keys);
  if (status == psUnknown || (APatchMode == pmPatch && status == psPatched) ||
      (APatchMode == pmUnpatch && status == psUnpatched)) {
    return false;
  }
  bool result = false;
  const TRegValue value = ValueFor(APatchMode);
  for (size_t i = 0; i < kRegistryViews.size(); ++i) {
    // A view whose key or value was not there ends the writing: a missing 32-bit view means
    // the 64-bit view is not tried.
    if (!keys[i]) return result;
    Write(keys[i], value, kRegistryViews[i]);
    result = true;
  }
  return result;
}

TRegValue TRegistryPatchString::ValueFor(TPatchMode mode) const {
  return {RegType::Sz, EncodeRegString(mode == pmPatch ? FPatchedValue : FDefaultValue)};
}

TValueState TRegistryPatchString::StateOf(const TRegValue& stored, uint32_t view) const {
  if (stored.Type != RegType::Sz && stored.Type != RegType::ExpandSz) {
    RaiseWrongType(Subject(view), stored, "REG_SZ");
  }
  const std::wstring text = DecodeRegString(stored.Data);
  if (SameTextAscii(text, FDefaultValue)) return TValueState::Default;
  return SameTextAscii(text, FPatchedValue) ? TValueState::Patched : TValueState::Other;
}

TRegValue TRegistryPatchInteger::ValueFor(TPatchMode mode) const {
  return {RegType::Dword,
          EncodeRegDword(static_cast<uint32_t>(mode == pmPatch ? FPatchedValue : FDefaultValue))};
}

TValueState TRegistryPatchInteger::StateOf(const TRegValue& stored, uint32_t view) const {
  uint32_t value = 0;
  if (stored.Type != RegType::Dword || !DecodeRegDword(stored.Data, value)) {
    RaiseWrongType(Subject(view), stored, "REG_DWORD with 4 bytes");
  }
  if (static_cast<int32_t>(value) == FDefaultValue) return TValueState::Default;
  return static_cast<int32_t>(value) == FPatchedValue ? TValueState::Patched : TValueState::Other;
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

TPatchStatus ViewStatus(const TRegistryPatch& patch, const TPatchReading& reading) {
  if (reading.Key != TPatchReading::Present || !reading.Value) return psUnknown;
  // The patched value plays no part: anything but the default counts as switched off.
  return patch.StateOf(*reading.Value, reading.View) == TValueState::Default ? psUnpatched
                                                                             : psPatched;
}

TPatchStatus PatchStatusOf(const TRegistryPatch& patch, std::span<const TPatchReading> readings) {
  TPatchStatus result = psUnknown;
  for (const TPatchReading& reading : readings) {
    const TPatchStatus status = ViewStatus(patch, reading);
    if (status != psUnknown) result = status;
  }
  return result;
}
