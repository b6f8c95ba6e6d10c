// The registry rules are tested against each backend: the in-memory machine natively, the real
// registry of the test prefix under Wine. Each suite says which registry it brings.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Registry.h"

std::unique_ptr<IRegistry> MakeRegistryUnderTest();

// Writes and reads through the seam itself, so the same fixtures work on every backend.
void SeedValue(IRegistry& registry, TRegistryRoot root, const std::wstring& path, uint32_t view,
               const std::wstring& name, const TRegValue& value);
void SeedDword(IRegistry& registry, TRegistryRoot root, const std::wstring& path, uint32_t view,
               const std::wstring& name, uint32_t value);
void SeedString(IRegistry& registry, TRegistryRoot root, const std::wstring& path, uint32_t view,
                const std::wstring& name, const std::wstring& value, uint32_t type = RegType::Sz);
std::optional<TRegValue> ReadValue(IRegistry& registry, TRegistryRoot root,
                                   const std::wstring& path, uint32_t view,
                                   const std::wstring& name);
std::optional<uint32_t> ReadDword(IRegistry& registry, TRegistryRoot root, const std::wstring& path,
                                  uint32_t view, const std::wstring& name);
std::optional<std::wstring> ReadString(IRegistry& registry, TRegistryRoot root,
                                       const std::wstring& path, uint32_t view,
                                       const std::wstring& name);

// Lets the key (which exists) be opened for reading only, as an access list that grants nothing
// else does.
void MakeKeyReadOnly(IRegistry& registry, TRegistryRoot root, const std::wstring& path,
                     uint32_t view);

// A key path no other test uses, below the given parent.
std::wstring UniqueKey(const std::wstring& parent);
