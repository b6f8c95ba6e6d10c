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

TServiceStatus TServicesItem::Status() const {
  const auto manager = FServices.OpenManager();
  const auto startType = ReadStartType(*manager, FServiceName);
  if (!startType) return ssUnknown;
  return *startType == SvcStart::Disabled ? ssDisabled : ssEnabled;
}

bool TServicesItem::Apply(TPatchMode APatchMode) const {
  const auto manager = FServices.OpenManager();
  const auto startType = ReadStartType(*manager, FServiceName);
  if (!startType) return false;
  uint32_t wanted = 0;
  if (APatchMode == pmPatch && *startType != SvcStart::Disabled) {
    wanted = SvcStart::Disabled;
  } else if (APatchMode == pmUnpatch && *startType == SvcStart::Disabled) {
    // Automatic, whatever the start type was before the service was patched.
    wanted = SvcStart::Auto;
  } else {
    return false;
  }
  manager->ChangeStartType(FServiceName, wanted);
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
  const auto manager = FServices.OpenManager();
  const std::vector<std::wstring> installed = manager->EnumerateServices();
  std::vector<std::unique_ptr<TServicesItem>> items;
  for (const std::wstring& name : FNames) {
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&](const std::wstring& s) { return SameTextAscii(s, name); });
    if (found == installed.end()) continue;
    auto item = std::make_unique<TServicesItem>(FServices, name);
    // A service whose configuration cannot be read stays listed with what could be read; one
    // that went away since the listing is left out.
    try {
      const auto config = manager->QueryService(*found);
      if (!config) continue;
      item->SetDescription(config->Description);
    } catch (const EOSError&) {
    }
    items.push_back(std::move(item));
  }
  FItems = std::move(items);
}
