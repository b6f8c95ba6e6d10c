// Service probes: a Windows service whose start type is its state. A disabled service counts as
// patched; patching disables it, unpatching sets it to start automatically.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/ServiceControl.h"
#include "probes/UntTypes.h"

enum TServiceStatus : uint8_t {
  ssUnknown,   // not installed
  ssEnabled,   // any start type but disabled
  ssDisabled,  // start type disabled
};

class TServicesItem {
 public:
  TServicesItem(IServiceControl& services, std::wstring AServiceName);
  virtual ~TServicesItem() = default;
  TServicesItem(const TServicesItem&) = delete;
  TServicesItem& operator=(const TServicesItem&) = delete;

  // As the catalogue spells it.
  const std::wstring& ServiceName() const { return FServiceName; }
  // Empty unless set: the listing does not read it.
  const std::wstring& Description() const { return FDescription; }
  void SetDescription(std::wstring value) { FDescription = std::move(value); }
  IServiceControl& Services() const { return FServices; }
  // The system's description, asked of a manager of its own; empty when there is none or it
  // cannot be read.
  std::wstring ReadDescription() const;
  // The status the service list's RenderItems read, not asked again; raises what that read
  // raised (the configuration that could not be read).
  TServiceStatus ListedStatus() const;

  // Read from the manager at every call, with a manager of its own or the run's. Raises
  // EOSError when the manager cannot be opened or the installed service's configuration cannot
  // be read.
  TServiceStatus Status() const;
  TServiceStatus Status(IServiceManager& AManager) const;
  // Disables the service (pmPatch) or sets it to automatic start (pmUnpatch) when it is in the
  // opposite state; false when it is not installed or already there. Raises EOSError when the
  // change is refused.
  bool Apply(TPatchMode APatchMode) const;
  bool Apply(TPatchMode APatchMode, IServiceManager& AManager) const;
  // Apply on a status just read: the start type is changed when the status is the opposite of
  // the mode.
  bool ApplyTo(TServiceStatus AStatus, TPatchMode APatchMode, IServiceManager& AManager) const;

 private:
  friend class TServicesPatcher;

  IServiceControl& FServices;
  std::wstring FServiceName;
  std::wstring FDescription;
  TServiceStatus FListedStatus = ssUnknown;
  std::exception_ptr FListedError;
};

class TServicesPatcher {
 public:
  explicit TServicesPatcher(IServiceControl& services);
  virtual ~TServicesPatcher() = default;
  TServicesPatcher(const TServicesPatcher&) = delete;
  TServicesPatcher& operator=(const TServicesPatcher&) = delete;

  // The catalogue, in the order added.
  const std::vector<std::wstring>& Names() const { return FNames; }
  // One item per catalogue name that is installed; rebuilt by each RenderItems.
  const std::vector<std::unique_ptr<TServicesItem>>& Items() const { return FItems; }

  // Appends a name; duplicates are kept and give one item each.
  void Add(std::wstring AServiceName);
  void Clear();
  // Frees the items, lists the installed services once and makes an item for every catalogue
  // name among them, with a manager of its own or the run's; each item's configuration is read
  // once, for its ListedStatus. Raises EOSError when the manager cannot be opened or listed; the
  // item list is then empty.
  void RenderItems();
  void RenderItems(IServiceManager& AManager);
  IServiceControl& Services() const { return FServices; }

 private:
  IServiceControl& FServices;
  std::vector<std::wstring> FNames;
  std::vector<std::unique_ptr<TServicesItem>> FItems;
};
