#include "UntServicesPatcherObject.h"

#include <algorithm>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

namespace {

// The start type of an installed service, read afresh; empty when it is not installed.
std::optional<uint32_t> ReadStartType(IServiceManager& manager, const std::wstring& name) {
  const std::optional<TServiceConfig> config = manager.QueryService(name);
  if (!config) return std::nullopt;
  // Guessing a start type would report a service as enabled that may well be disabled.
  if (!config->StartType) {
    throw EOSError(ServiceSubject(name), "QueryServiceConfigW", config->ConfigError);
  }
  return config->StartType;
}

}  // namespace

TServicesItem::TServicesItem(IServiceControl& services, std::wstring AServiceName)
    : FServices(services), FServiceName(std::move(AServiceName)) {}

TServiceStatus TServicesItem::Status() const { return Status(*FServices.OpenManager()); }

TServiceStatus TServicesItem::Status(IServiceManager& AManager) const {
  const auto startType = ReadStartType(AManager, FServiceName);
  if (!startType) return ssUnknown;
  return *startType == SvcStart::Disabled ? ssDisabled : ssEnabled;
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
    // A service whose configuration cannot be read stays listed with what could be read; one
    // that went away since the listing is left out.
    try {
      const auto config = AManager.QueryService(*found);
      if (!config) continue;
      item->SetDescription(config->Description);
    } catch (const EOSError&) {
    }
    items.push_back(std::move(item));
  }
  FItems = std::move(items);
}
