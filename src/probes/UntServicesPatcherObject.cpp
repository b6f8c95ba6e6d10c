#include "UntServicesPatcherObject.h"

#include <algorithm>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

// The status of a service read by name, afresh; unknown when it is not installed.
TServiceStatus ReadStatus(IServiceManager& manager, const std::wstring& name) {
  const std::optional<TServiceConfig> config = manager.QueryService(name);
  if (!config) return ssUnknown;
  // Guessing a start type would report a service as enabled that may well be disabled.
  if (!config->StartType) {
    throw EOSError(ServiceSubject(name), "QueryServiceConfigW", config->ConfigError);
  }
  return *config->StartType == SvcStart::Disabled ? ssDisabled : ssEnabled;
}

}  // namespace

TServicesItem::TServicesItem(IServiceControl& services, std::wstring AServiceName)
    : FServices(services), FServiceName(std::move(AServiceName)) {}

TServiceStatus TServicesItem::Status() const { return Status(*FServices.OpenManager()); }

TServiceStatus TServicesItem::Status(IServiceManager& AManager) const {
  return ReadStatus(AManager, FServiceName);
}

std::wstring TServicesItem::ReadDescription() const {
  try {
    return FServices.OpenManager()->QueryDescription(FServiceName);
  } catch (const EOSError&) {
    return {};
  }
}

TServiceStatus TServicesItem::ListedStatus() const {
  if (FListedError) std::rethrow_exception(FListedError);
  return FListedStatus;
}

bool TServicesItem::Apply(TPatchMode APatchMode) const {
  return Apply(APatchMode, *FServices.OpenManager());
}

bool TServicesItem::Apply(TPatchMode APatchMode, IServiceManager& AManager) const {
  return ApplyTo(Status(AManager), APatchMode, AManager);
}

bool TServicesItem::ApplyTo(TServiceStatus AStatus, TPatchMode APatchMode,
                            IServiceManager& AManager) const {
  uint32_t wanted = 0;
  if (APatchMode == pmPatch && AStatus == ssEnabled) {
    wanted = SvcStart::Disabled;
  } else if (APatchMode == pmUnpatch && AStatus == ssDisabled) {
    // Automatic, whatever the start type was before the service was patched.
    wanted = SvcStart::Auto;
  } else {
    return false;
  }
  AManager.ChangeStartType(FServiceName, wanted);
  return true;
}

TServicesPatcher::TServicesPatcher(IServiceControl& services) : FServices(services) {}

void TServicesPatcher::Add(std::wstring AServiceName) { FNames.push_back(std::move(AServiceName)); }

void TServicesPatcher::Clear() {
  FNames.clear();
  FItems.clear();
}

void TServicesPatcher::RenderItems() {
  FItems.clear();
  RenderItems(*FServices.OpenManager());
}

void TServicesPatcher::RenderItems(IServiceManager& AManager) {
  FItems.clear();
  const std::vector<std::wstring> installed = AManager.EnumerateServices();
  std::vector<std::unique_ptr<TServicesItem>> items;
  for (const std::wstring& name : FNames) {
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&](const std::wstring& s) { return SameTextAscii(s, name); });
    if (found == installed.end()) continue;
    auto item = std::make_unique<TServicesItem>(FServices, name);
    // A service whose configuration cannot be read stays listed, its status the error; one
    // that went away since the listing is left out.
    try {
      item->FListedStatus = ReadStatus(AManager, *found);
      if (item->FListedStatus == ssUnknown) continue;
    } catch (const EOSError&) {
      item->FListedError = std::current_exception();
    }
    items.push_back(std::move(item));
  }
  FItems = std::move(items);
}
