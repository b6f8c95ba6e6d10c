// Registry probes: a named group of registry values (patches), each with the value that leaves
// the feature on (default) and the value that switches it off (patched). Every read and write
// goes to the registry in two passes, the 32-bit view first, then the 64-bit view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "probes/UntTypes.h"

enum TRegistryHive : uint8_t { rhCurrentUser, rhLocalMachine };

class TRegistryPatcher;

class TRegistryPatch {
 public:
  TRegistryPatch(IRegistry& registry, TRegistryHive AHive);
  virtual ~TRegistryPatch() = default;
  TRegistryPatch(const TRegistryPatch&) = delete;
  TRegistryPatch& operator=(const TRegistryPatch&) = delete;

  TRegistryHive Hive() const { return FHive; }
  // From the root of the hive, with a leading backslash.
  const std::wstring& KeyPath() const { return FKeyPath; }
  void SetKeyPath(std::wstring value) { FKeyPath = std::move(value); }
  const std::wstring& ValueName() const { return FValueName; }
  void SetValueName(std::wstring value) { FValueName = std::move(value); }
  TRegistryPatcher* Owner() const { return FOwner; }
  void SetOwner(TRegistryPatcher* value) { FOwner = value; }

  // Read from the registry at every call; with the owner's CreateKey, missing keys and values
  // are created with the default value. Raises EOSError on a value of the wrong type, a refused
  // write or a key that cannot be created.
  TPatchStatus Status() const;
  // Writes the value of the mode in both views when the patch is in the opposite state; true
  // when the 32-bit view was written. Raises as Status does.
  bool Apply(TPatchMode APatchMode) const;

  // The state a stored value gives, by the rules of Status. Raises EOSError naming subject on a
  // value of another type than the patch's kind.
  TPatchStatus StatusOf(const TRegValue& stored, const std::string& subject) const {
    return Compare(stored, subject);
  }

  // "HKLM\SOFTWARE\...\Value", for messages.
  std::wstring DisplayPath() const;

 protected:
  // The registry type and bytes written for a mode.
  virtual TRegValue ValueFor(TPatchMode mode) const = 0;
  // psUnpatched when the stored value equals the default, psPatched otherwise. Raises on a value
  // of another type than the patch's kind.
  virtual TPatchStatus Compare(const TRegValue& stored, const std::string& subject) const = 0;

 private:
  std::wstring RelativeKeyPath() const;
  std::string Subject(uint32_t view) const;
  void Write(const TRegKey& key, const TRegValue& value, uint32_t view) const;

  TRegistryPatcher* FOwner = nullptr;
  TRegistryHive FHive;
  std::wstring FKeyPath;
  std::wstring FValueName;
  IRegistry& FRegistry;
};

class TRegistryPatchString : public TRegistryPatch {
 public:
  using TRegistryPatch::TRegistryPatch;
  const std::wstring& DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(std::wstring value) { FDefaultValue = std::move(value); }
  const std::wstring& PatchedValue() const { return FPatchedValue; }
  void SetPatchedValue(std::wstring value) { FPatchedValue = std::move(value); }

 protected:
  TRegValue ValueFor(TPatchMode mode) const override;
  TPatchStatus Compare(const TRegValue& stored, const std::string& subject) const override;

 private:
  std::wstring FDefaultValue;
  std::wstring FPatchedValue;
};

class TRegistryPatchInteger : public TRegistryPatch {
 public:
  using TRegistryPatch::TRegistryPatch;
  int32_t DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(int32_t value) { FDefaultValue = value; }
  int32_t PatchedValue() const { return FPatchedValue; }
  void SetPatchedValue(int32_t value) { FPatchedValue = value; }

 protected:
  TRegValue ValueFor(TPatchMode mode) const override;
  TPatchStatus Compare(const TRegValue& stored, const std::string& subject) const override;

 private:
  int32_t FDefaultValue = 0;
  int32_t FPatchedValue = 0;
};

// A registry probe: owns its patches, in the order added.
class TRegistryPatcher {
 public:
  TRegistryPatcher(std::wstring AName, bool ACreateKey);
  virtual ~TRegistryPatcher() = default;
  TRegistryPatcher(const TRegistryPatcher&) = delete;
  TRegistryPatcher& operator=(const TRegistryPatcher&) = delete;

  const std::wstring& Name() const { return FName; }
  void SetName(std::wstring value) { FName = std::move(value); }
  const std::wstring& Description() const { return FDescription; }
  void SetDescription(std::wstring value) { FDescription = std::move(value); }
  // 2 marks an optional probe: Fix All leaves it alone.
  int32_t Data() const { return FData; }
  void SetData(int32_t value) { FData = value; }
  bool CreateKey() const { return FCreateKey; }
  const std::vector<std::unique_ptr<TRegistryPatch>>& Patchs() const { return FPatchs; }

  // Takes ownership; an empty pointer is ignored.
  void Add(std::unique_ptr<TRegistryPatch> AItem);
  // Unpatched if any patch is, else patched if any is, else unknown. Every patch is read.
  TPatchStatus Status() const;
  // Applies every patch; true only when every patch was written.
  bool Apply(TPatchMode APatchMode) const;

 private:
  std::wstring FName;
  std::wstring FDescription;
  std::vector<std::unique_ptr<TRegistryPatch>> FPatchs;
  bool FCreateKey;
  int32_t FData = -1;
};

using TRegistryPatcherList = std::vector<std::unique_ptr<TRegistryPatcher>>;
