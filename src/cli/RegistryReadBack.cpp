#include "RegistryReadBack.h"

#include <array>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

constexpr std::array<uint32_t, 2> kViews = {RegAccess::Wow64_32Key, RegAccess::Wow64_64Key};

TRegistryRoot RootOf(const TRegistryPatch& patch) {
  return patch.Hive() == rhLocalMachine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser;
}

std::wstring RelativePath(const TRegistryPatch& patch) {
  const std::wstring& path = patch.KeyPath();
  size_t start = 0;
  while (start < path.size() && path[start] == L'\\') ++start;
  return path.substr(start);
}

std::string Subject(const TRegistryPatch& patch, uint32_t view) {
  return ToUtf8(patch.DisplayPath()) + " (" + ViewName(view) + ")";
}

}  // namespace

const char* ViewName(uint32_t view) {
  return view == RegAccess::Wow64_32Key ? "32-bit view" : "64-bit view";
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

TViewReading ReadPatchInView(IRegistry& registry, const TRegistryPatch& patch, uint32_t view) {
  TViewReading reading;
  reading.View = view;
  TRegKey key;
  const uint32_t opened =
      OpenRegKey(registry, RootOf(patch), RelativePath(patch),
                 RegAccess::StandardRightsRead | RegAccess::QueryValue | view, key);
  if (opened != WinError::Success) {
    if (opened != WinError::FileNotFound) {
      reading.Error = EOSError(Subject(patch, view), "RegOpenKeyExW", opened);
    }
    return reading;
  }
  reading.KeyPresent = true;
  const uint32_t rc = key.Query(patch.ValueName(), reading.Value);
  if (rc == WinError::FileNotFound) return reading;
  if (rc != WinError::Success) {
    reading.Error = EOSError(Subject(patch, view), "RegQueryValueExW", rc);
    return reading;
  }
  reading.ValuePresent = true;
  try {
    reading.Status = patch.StatusOf(reading.Value, Subject(patch, view));
  } catch (const EOSError& error) {
    reading.Error = error;
  }
  return reading;
}

TPatchStatus PredictPatchStatus(IRegistry& registry, const TRegistryPatch& patch, bool createKey) {
  TPatchStatus result = psUnknown;
  for (const uint32_t view : kViews) {
    const TViewReading reading = ReadPatchInView(registry, patch, view);
    // A key that cannot be opened counts as missing, as in Status; a value that cannot be read
    // or judged stops Status with this same error.
    if (reading.Error && !reading.KeyPresent) continue;
    if (reading.Error) throw *reading.Error;
    if (!reading.ValuePresent) {
      if (createKey) result = psUnpatched;
      continue;
    }
    result = reading.Status;
  }
  return result;
}
