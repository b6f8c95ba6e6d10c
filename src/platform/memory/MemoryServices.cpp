#include "MemoryServices.h"

#include <algorithm>
#include <stdexcept>

#include "platform/OsError.h"
#include "platform/TextConvert.h"

class TMemoryServices::TManager : public IServiceManager {
 public:
  explicit TManager(TMemoryServices& owner) : FOwner(owner) {}
  ~TManager() override {
    std::lock_guard lock(FOwner.FLock);
    --FOwner.FOpenManagers;
  }

  std::vector<std::wstring> EnumerateServices() override {
    std::lock_guard lock(FOwner.FLock);
    FOwner.CountLocked("EnumServicesStatusExW");
    std::vector<std::wstring> names;
    names.reserve(FOwner.FServices.size());
    for (const auto& service : FOwner.FServices) names.push_back(service.Name);
    return names;
  }

  std::optional<TServiceConfig> QueryService(std::wstring_view name) override {
    std::lock_guard lock(FOwner.FLock);
    const TService* service = OpenLocked(name, ScmAccess::QueryConfig);
    if (!service) return std::nullopt;
    TServiceConfig config;
    config.ServiceName = service->Name;
    FOwner.CountLocked("QueryServiceConfigW");
    if (service->ConfigFault != WinError::Success) {
      config.ConfigError = service->ConfigFault;
      return config;
    }
    config.StartType = service->StartType;
    return config;
  }

  std::wstring QueryDescription(std::wstring_view name) override {
    std::lock_guard lock(FOwner.FLock);
    const TService* service = nullptr;
    try {
      service = OpenLocked(name, ScmAccess::QueryConfig);
    } catch (const EOSError&) {
      return {};
    }
    if (!service) return {};
    FOwner.CountLocked("QueryServiceConfig2W");
    return service->ConfigFault == WinError::Success ? service->Description : std::wstring();
  }

  void ChangeStartType(std::wstring_view name, uint32_t startType) override {
    std::lock_guard lock(FOwner.FLock);
    TService* service = OpenLocked(name, ScmAccess::Change);
    if (!service) {
      throw EOSError(ServiceSubject(name), "OpenServiceW", WinError::ServiceDoesNotExist);
    }
    FOwner.CountLocked("QueryServiceConfigW");
    if (service->ConfigFault != WinError::Success) {
      throw EOSError(ServiceSubject(name), "QueryServiceConfigW", service->ConfigFault);
    }
    FOwner.CountLocked("ChangeServiceConfigW");
    if (service->ChangeFault != WinError::Success) {
      throw EOSError(ServiceSubject(name), "ChangeServiceConfigW", service->ChangeFault);
    }
    service->StartType = startType;
  }

 private:
  // The service opened with the given rights; null when not installed.
  TService* OpenLocked(std::wstring_view name, uint32_t access) {
    FOwner.CountLocked("OpenServiceW");
    FOwner.FServiceAccesses.push_back(access);
    TService* service = FOwner.FindLocked(name);
    if (service && service->OpenFault != WinError::Success) {
      throw EOSError(ServiceSubject(name), "OpenServiceW", service->OpenFault);
    }
    return service;
  }

  TMemoryServices& FOwner;
};

std::unique_ptr<IServiceManager> TMemoryServices::OpenManager() {
  std::lock_guard lock(FLock);
  CountLocked("OpenSCManagerW");
  FManagerAccesses.push_back(ScmAccess::Manager);
  if (FOpenManagerFault != WinError::Success) {
    throw EOSError("service control manager", "OpenSCManagerW", FOpenManagerFault);
  }
  ++FOpenManagers;
  return std::make_unique<TManager>(*this);
}

TMemoryServices::TService* TMemoryServices::FindLocked(std::wstring_view name) {
  const auto found = std::find_if(FServices.begin(), FServices.end(),
                                  [&](const TService& s) { return SameTextAscii(s.Name, name); });
  return found == FServices.end() ? nullptr : &*found;
}

const TMemoryServices::TService* TMemoryServices::FindLocked(std::wstring_view name) const {
  return const_cast<TMemoryServices*>(this)->FindLocked(name);
}

TMemoryServices::TService& TMemoryServices::Existing(std::wstring_view name) {
  TService* service = FindLocked(name);
  if (!service) throw std::invalid_argument("no such service: " + ToUtf8(name));
  return *service;
}

void TMemoryServices::Install(std::wstring_view name, uint32_t startType,
                              std::wstring_view description) {
  std::lock_guard lock(FLock);
  if (TService* service = FindLocked(name)) {
    service->StartType = startType;
    service->Description = description;
    return;
  }
  FServices.push_back({std::wstring(name), startType, std::wstring(description)});
}

void TMemoryServices::Uninstall(std::wstring_view name) {
  std::lock_guard lock(FLock);
  std::erase_if(FServices, [&](const TService& s) { return SameTextAscii(s.Name, name); });
}

std::optional<uint32_t> TMemoryServices::StartTypeOf(std::wstring_view name) const {
  std::lock_guard lock(FLock);
  const TService* service = FindLocked(name);
  if (!service) return std::nullopt;
  return service->StartType;
}

size_t TMemoryServices::Installed() const {
  std::lock_guard lock(FLock);
  return FServices.size();
}

void TMemoryServices::FailOpenManager(uint32_t code) {
  std::lock_guard lock(FLock);
  FOpenManagerFault = code;
}

void TMemoryServices::FailOpenService(std::wstring_view name, uint32_t code) {
  std::lock_guard lock(FLock);
  Existing(name).OpenFault = code;
}

void TMemoryServices::FailQueryConfig(std::wstring_view name, uint32_t code) {
  std::lock_guard lock(FLock);
  Existing(name).ConfigFault = code;
}

void TMemoryServices::FailChange(std::wstring_view name, uint32_t code) {
  std::lock_guard lock(FLock);
  Existing(name).ChangeFault = code;
}

void TMemoryServices::ClearFaults() {
  std::lock_guard lock(FLock);
  FOpenManagerFault = WinError::Success;
  for (auto& service : FServices) {
    service.OpenFault = service.ConfigFault = service.ChangeFault = WinError::Success;
  }
}

size_t TMemoryServices::Calls(const std::string& call) const {
  std::lock_guard lock(FLock);
  const auto found = FCalls.find(call);
  return found == FCalls.end() ? 0 : found->second;
}

size_t TMemoryServices::TotalCalls() const {
  std::lock_guard lock(FLock);
  size_t total = 0;
  for (const auto& [call, count] : FCalls) total += count;
  return total;
}

void TMemoryServices::ClearCalls() {
  std::lock_guard lock(FLock);
  FCalls.clear();
  FManagerAccesses.clear();
  FServiceAccesses.clear();
}

std::vector<uint32_t> TMemoryServices::ManagerAccesses() const {
  std::lock_guard lock(FLock);
  return FManagerAccesses;
}

std::vector<uint32_t> TMemoryServices::ServiceAccesses() const {
  std::lock_guard lock(FLock);
  return FServiceAccesses;
}

size_t TMemoryServices::OpenManagers() const {
  std::lock_guard lock(FLock);
  return FOpenManagers;
}
