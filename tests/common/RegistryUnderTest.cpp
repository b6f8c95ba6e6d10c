#include "RegistryUnderTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/TextConvert.h"

void SeedValue(IRegistry& registry, TRegistryRoot root, const std::wstring& path, uint32_t view,
               const std::wstring& name, const TRegValue& value) {
  TRegKey key;
  ASSERT_EQ(CreateRegKey(registry, root, path, RegAccess::AllAccess | view, key), 0u);
  ASSERT_EQ(key.Set(name, value.Type, value.Data), 0u);
}

void SeedDword(IRegistry& registry, TRegistryRoot root, const std::wstring& path, uint32_t view,
               const std::wstring& name, uint32_t value) {
  SeedValue(registry, root, path, view, name, {RegType::Dword, EncodeRegDword(value)});
}

void SeedString(IRegistry& registry, TRegistryRoot root, const std::wstring& path, uint32_t view,
                const std::wstring& name, const std::wstring& value, uint32_t type) {
  SeedValue(registry, root, path, view, name, {type, EncodeRegString(value)});
}

std::optional<TRegValue> ReadValue(IRegistry& registry, TRegistryRoot root,
                                   const std::wstring& path, uint32_t view,
                                   const std::wstring& name) {
  TRegKey key;
  if (OpenRegKey(registry, root, path, RegAccess::QueryValue | view, key) != 0) return std::nullopt;
  TRegValue value;
  if (key.Query(name, value) != 0) return std::nullopt;
  return value;
}

std::optional<uint32_t> ReadDword(IRegistry& registry, TRegistryRoot root, const std::wstring& path,
                                  uint32_t view, const std::wstring& name) {
  const auto value = ReadValue(registry, root, path, view, name);
  uint32_t number = 0;
  if (!value || value->Type != RegType::Dword || !DecodeRegDword(value->Data, number)) {
    return std::nullopt;
  }
  return number;
}

std::optional<std::wstring> ReadString(IRegistry& registry, TRegistryRoot root,
                                       const std::wstring& path, uint32_t view,
                                       const std::wstring& name) {
  const auto value = ReadValue(registry, root, path, view, name);
  if (!value || (value->Type != RegType::Sz && value->Type != RegType::ExpandSz)) {
    return std::nullopt;
  }
  return DecodeRegString(value->Data);
}

std::wstring UniqueKey(const std::wstring& parent) {
  static std::atomic<int> counter{0};
  static const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return parent + L"\\StillmarkTest" + std::to_wstring(stamp) + L"_" + std::to_wstring(counter++);
}
