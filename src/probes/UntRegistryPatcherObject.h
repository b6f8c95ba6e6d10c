// Registry probes: a named group of registry values (patches), each with the value that leaves
// the feature on (default) and the value that switches it off (patched). Every read and write
// goes to the registry in two passes, the 32-bit view first, then the 64-bit view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "probes/UntTypes.h"

enum TRegistryHive : uint8_t { rhCurrentUser, rhLocalMachine };

// The two views every read and write goes through, in this order.
inline constexpr std::array<uint32_t, 2> kRegistryViews = {RegAccess::Wow64_32Key,
                                                           RegAccess::Wow64_64Key};

// "32-bit view" / "64-bit view".
const char* RegistryViewName(uint32_t view);

// What a stored value is to a patch.
enum class TValueState : uint8_t { Default, Patched, Other };

// What one view showed when a patch's key was opened (with the rights the reader asked for) and
// its value read. Nothing else: judging it is the rules' business.
struct TPatchReading {
  enum TKey : uint8_t { Missing, Refused, Present };
  uint32_t View = RegAccess::Wow64_32Key;
  TKey Key = Missing;
  uint32_t Code = 0;               // why the key was refused
  std::optional<TRegValue> Value;  // empty when the value is absent
};

class TRegistryPatcher;

class TRegistryPatch {
 public:
  TRegistryPatch(IRegistry& registry, TRegistryHive AHive);
  virtual ~TRegistryPatch() = default;
  TRegistryPatch(const TRegistryPatch&) = delete;
  TRegistryPatch& operator=(const TRegistryPatch&) = delete;

  TRegistryHive Hive() const { return FHive; }
  TRegistryRoot Root() const;
  // From the root of the hive, with a leading backslash.
  const std::wstring& KeyPath() const { return FKeyPath; }
  // The key path as the registry functions take it: without the leading backslash.
  std::wstring RelativeKeyPath() const;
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

  // Opens the key in the view with the rights given and reads the value; never creates or
  // writes. A value that cannot be read raises EOSError.
  TPatchReading Read(uint32_t view, uint32_t access) const;
  // Reads the value through a key already open for reading in reading.View; as Read does.
  void ReadValue(const TRegKey& key, TPatchReading& reading) const;

  // What a stored value is: the default, the patched value (strings compared with ASCII letters
  // upper-cased), or another. Raises EOSError naming the view, the value's type and size when it
  // is of another type than the patch's kind.
  virtual TValueState StateOf(const TRegValue& stored, uint32_t view) const = 0;
  // The registry type and bytes written for a mode.
  virtual TRegValue ValueFor(TPatchMode mode) const = 0;

  // "HKLM\SOFTWARE\...\Value", for messages.
  std::wstring DisplayPath() const;
  // The display path and the view, for messages.
  std::string Subject(uint32_t view) const;
  IRegistry& Registry() const { return FRegistry; }

 private:
  // The keys of the views, in the order of kRegistryViews, where a status read found the value.
  using TViewKeys = std::array<TRegKey, kRegistryViews.size()>;
  // Status, keeping open the key of each view where the value was read.
  TPatchStatus ReadStatus(TViewKeys& keys) const;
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
  TValueState StateOf(const TRegValue& stored, uint32_t view) const override;
  TRegValue ValueFor(TPatchMode mode) const override;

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

  TValueState StateOf(const TRegValue& stored, uint32_t view) const override;
  TRegValue ValueFor(TPatchMode mode) const override;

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
  // 2 marks an optional probe (IsOptional).
  int32_t Data() const { return FData; }
  // Fix All leaves an optional probe alone.
  bool IsOptional() const { return FData == 2; }
  void SetData(int32_t value) { FData = value; }
  bool CreateKey() const { return FCreateKey; }
  // Listed as switched on while none of its values is there (a policy not configured, which a
  // listing leaves absent); otherwise such a probe is not listed.
  bool ListedWhenAbsent() const { return FListedWhenAbsent; }
  void SetListedWhenAbsent(bool value) { FListedWhenAbsent = value; }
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
  bool FListedWhenAbsent = false;
  int32_t FData = -1;
};

using TRegistryPatcherList = std::vector<std::unique_ptr<TRegistryPatcher>>;

// The program's status of a patch in one view: psUnpatched for the default value, psPatched for
// any other, psUnknown when the key is missing or refused or the value absent. Raises as StateOf.
TPatchStatus ViewStatus(const TRegistryPatch& patch, const TPatchReading& reading);
// The program's status of a patch over its views in pass order: the last view that holds the
// value decides.
TPatchStatus PatchStatusOf(const TRegistryPatch& patch, std::span<const TPatchReading> readings);
