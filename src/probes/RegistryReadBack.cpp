#include "RegistryReadBack.h"

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

constexpr uint32_t kReadRights = RegAccess::StandardRightsRead | RegAccess::QueryValue;

// What a reading is to the command line: a refused key and a value of the wrong type are errors.
void Judge(const TRegistryPatch& patch, TValueView& value) {
  if (value.Reading.Key == TPatchReading::Refused) {
    value.Error =
        EOSError(patch.Subject(value.Reading.View), "RegOpenKeyExW", value.Reading.Code).what();
  } else if (value.Reading.Value) {
    value.State = patch.StateOf(*value.Reading.Value, value.Reading.View);
  }
}

// Reads the value through a key open in the view.
TValueView ReadThrough(const TRegistryPatch& patch, const TRegKey& key, uint32_t view) {
  TValueView value;
  value.Reading.View = view;
  value.Reading.Key = TPatchReading::Present;
  try {
    patch.ReadValue(key, value.Reading);
    Judge(patch, value);
  } catch (const std::exception& error) {
    value.Error = error.what();
  }
  return value;
}

}  // namespace

TValueView ReadValueView(const TRegistryPatch& patch, uint32_t view) {
  TValueView value;
  value.Reading.View = view;
  try {
    value.Reading = patch.Read(view, kReadRights);
    Judge(patch, value);
  } catch (const std::exception& error) {
    value.Error = error.what();
  }
  return value;
}

TPlannedValue PlanValue(const TRegistryPatch& patch, uint32_t view, TPatchMode mode,
                        bool readOnly) {
  TPlannedValue planned;
  planned.Patch = &patch;
  planned.View = view;
  planned.Mode = mode;
  if (readOnly) {
    planned.ReadOnly = true;
    planned.Change.Before = ReadValueView(patch, view);
    return planned;
  }
  const uint32_t access = kReadRights | RegAccess::SetValue | view;
  const uint32_t opened =
      OpenRegKey(patch.Registry(), patch.Root(), patch.RelativeKeyPath(), access, planned.Key);
  if (opened != WinError::Success && opened != WinError::FileNotFound) {
    // Readable but not writable, or not even readable: what it holds is still told.
    planned.ReadOnly = true;
    planned.Change.Before = ReadValueView(patch, view);
  } else if (planned.Key) {
    planned.Change.Before = ReadThrough(patch, planned.Key, view);
  } else {
    planned.Change.Before.Reading.View = view;
    planned.Change.Before.Reading.Code = opened;
  }
  return planned;
}

void CommitValue(TPlannedValue& planned) {
  if (!planned.NeedsWrite()) return;
  const TRegistryPatch& patch = *planned.Patch;
  const uint32_t view = planned.View;
  TViewChange& change = planned.Change;
  if (planned.ReadOnly) {
    change.WriteError = WriteValueView(patch, view, planned.Mode);
    if (!change.WriteError.empty()) return;
    change.Written = true;
    change.After = ReadValueView(patch, view);
    return;
  }
  if (!planned.Key) {
    const uint32_t access = kReadRights | RegAccess::SetValue | view;
    const uint32_t rc =
        CreateRegKey(patch.Registry(), patch.Root(), patch.RelativeKeyPath(), access, planned.Key);
    if (rc != WinError::Success) {
      change.WriteError = EOSError(patch.Subject(view), "RegCreateKeyExW", rc).what();
      return;
    }
  }
  const TRegValue value = patch.ValueFor(planned.Mode);
  const uint32_t rc = planned.Key.Set(patch.ValueName(), value.Type, value.Data);
  if (rc != WinError::Success) {
    change.WriteError = EOSError(patch.Subject(view), "RegSetValueExW", rc).what();
    return;
  }
  change.Written = true;
  change.After = ReadThrough(patch, planned.Key, view);
}

const char* ViewWord(const TValueView& value) {
  if (!value.Error.empty()) return "error";
  if (!value.State) return "absent";
  switch (*value.State) {
    case TValueState::Default:
      return "unpatched";
    case TValueState::Patched:
      return "patched";
    case TValueState::Other:
      break;
  }
  return "other";
}

bool NeedsValueWrite(TPatchMode mode, const TValueView& value) {
  if (!value.Error.empty()) return false;
  if (mode == pmPatch) return value.State != TValueState::Patched;
  return value.State && *value.State != TValueState::Default;
}

std::string WriteValueView(const TRegistryPatch& patch, uint32_t view, TPatchMode mode) {
  IRegistry& registry = patch.Registry();
  const uint32_t access = RegAccess::SetValue | view;
  TRegKey key;
  uint32_t rc = OpenRegKey(registry, patch.Root(), patch.RelativeKeyPath(), access, key);
  const char* call = "RegOpenKeyExW";
  if (rc == WinError::FileNotFound) {
    call = "RegCreateKeyExW";
    rc = CreateRegKey(registry, patch.Root(), patch.RelativeKeyPath(), access, key);
  }
  if (rc != WinError::Success) return EOSError(patch.Subject(view), call, rc).what();
  const TRegValue value = patch.ValueFor(mode);
  rc = key.Set(patch.ValueName(), value.Type, value.Data);
  if (rc != WinError::Success) return EOSError(patch.Subject(view), "RegSetValueExW", rc).what();
  return {};
}

std::wstring ValueText(const TRegValue& value) {
  if (value.Type == RegType::Dword) {
    uint32_t number = 0;
    if (DecodeRegDword(value.Data, number)) return std::to_wstring(number);
  }
  if (value.Type == RegType::Sz || value.Type == RegType::ExpandSz) {
    return DecodeRegString(value.Data);
  }
  return L"(type " + std::to_wstring(value.Type) + L", " + std::to_wstring(value.Data.size()) +
         L" bytes)";
}
