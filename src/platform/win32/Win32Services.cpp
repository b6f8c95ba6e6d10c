#include "Win32Services.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/OsError.h"
#include "platform/win32/Win32Handles.h"

static_assert(ScmAccess::Manager == (SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE |
                                     SC_MANAGER_QUERY_LOCK_STATUS | STANDARD_RIGHTS_READ));
static_assert(ScmAccess::Change ==
              (SERVICE_QUERY_STATUS | SERVICE_CHANGE_CONFIG | SERVICE_QUERY_CONFIG));
static_assert(SvcStart::Boot == SERVICE_BOOT_START && SvcStart::System == SERVICE_SYSTEM_START &&
              SvcStart::Auto == SERVICE_AUTO_START && SvcStart::Demand == SERVICE_DEMAND_START &&
              SvcStart::Disabled == SERVICE_DISABLED);
static_assert(WinError::ServiceDoesNotExist == ERROR_SERVICE_DOES_NOT_EXIST);
static_assert(WinError::InvalidName == ERROR_INVALID_NAME);

namespace {

// A buffer for the variable-sized structures the service functions fill, aligned for them.
class TScBuffer {
 public:
  void Resize(DWORD bytes) { FWords.resize((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t)); }
  BYTE* Data() { return reinterpret_cast<BYTE*>(FWords.data()); }
  DWORD Size() const { return static_cast<DWORD>(FWords.size() * sizeof(uint64_t)); }
  template <typename T>
  T* As() {
    return reinterpret_cast<T*>(FWords.data());
  }

 private:
  std::vector<uint64_t> FWords;
};

// Calls query(buffer, size, &needed) until the buffer is large enough; the Windows error code.
template <typename Query>
DWORD QueryGrowing(TScBuffer& buffer, Query&& query) {
  buffer.Resize(1024);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD needed = 0;
    if (query(buffer.Data(), buffer.Size(), &needed)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return error;
    buffer.Resize(needed);
  }
  return ERROR_INSUFFICIENT_BUFFER;
}

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

class TWin32ServiceManager : public IServiceManager {
 public:
  explicit TWin32ServiceManager(TScHandle manager) : FManager(std::move(manager)) {}

  std::vector<std::wstring> EnumerateServices() override {
    std::vector<std::wstring> names;
    TScBuffer buffer;
    buffer.Resize(64 * 1024);
    DWORD resume = 0;
    for (;;) {
      DWORD needed = 0;
      DWORD returned = 0;
      const BOOL done = EnumServicesStatusExW(
          FManager.Get(), SC_ENUM_PROCESS_INFO, SERVICE_DRIVER | SERVICE_WIN32, SERVICE_STATE_ALL,
          buffer.Data(), buffer.Size(), &needed, &returned, &resume, nullptr);
      const DWORD error = done ? ERROR_SUCCESS : GetLastError();
      if (!done && error != ERROR_MORE_DATA) {
        throw EOSError("service control manager", "EnumServicesStatusExW", error);
      }
      const auto* entries = buffer.As<ENUM_SERVICE_STATUS_PROCESSW>();
      for (DWORD i = 0; i < returned; ++i) names.push_back(Text(entries[i].lpServiceName));
      if (done) return names;
      // The resume handle carries on after the entries already returned; a buffer too small
      // for even one entry grows, so every round makes progress.
      if (returned == 0) buffer.Resize(std::max(needed, buffer.Size() * 2));
    }
  }

  std::optional<TServiceConfig> QueryService(std::wstring_view name) override {
    const std::wstring serviceName(name);
    TScHandle service(OpenServiceW(FManager.Get(), serviceName.c_str(), SERVICE_QUERY_CONFIG));
    if (!service) {
      const DWORD error = GetLastError();
      if (error == ERROR_SERVICE_DOES_NOT_EXIST || error == ERROR_INVALID_NAME) {
        return std::nullopt;
      }
      throw EOSError(ServiceSubject(name), "OpenServiceW", error);
    }
    TServiceConfig result;
    result.ServiceName = serviceName;
    TScBuffer config;
    const DWORD error = QueryGrowing(config, [&](BYTE* data, DWORD size, DWORD* needed) {
      return QueryServiceConfigW(service.Get(), reinterpret_cast<QUERY_SERVICE_CONFIGW*>(data),
                                 size, needed);
    });
    if (error != ERROR_SUCCESS) {
      result.ConfigError = error;
      return result;
    }
    result.StartType = config.As<QUERY_SERVICE_CONFIGW>()->dwStartType;
    return result;
  }

  std::wstring QueryDescription(std::wstring_view name) override {
    const std::wstring serviceName(name);
    TScHandle service(OpenServiceW(FManager.Get(), serviceName.c_str(), SERVICE_QUERY_CONFIG));
    if (!service) return {};
    TScBuffer description;
    if (QueryGrowing(description, [&](BYTE* data, DWORD size, DWORD* needed) {
          return QueryServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION, data, size,
                                      needed);
        }) != ERROR_SUCCESS) {
      return {};
    }
    return Text(description.As<SERVICE_DESCRIPTIONW>()->lpDescription);
  }

  void ChangeStartType(std::wstring_view name, uint32_t startType) override {
    const std::wstring serviceName(name);
    TScHandle service(OpenServiceW(FManager.Get(), serviceName.c_str(), ScmAccess::Change));
    if (!service) throw EOSError(ServiceSubject(name), "OpenServiceW", GetLastError());
    TScBuffer config;
    const DWORD error = QueryGrowing(config, [&](BYTE* data, DWORD size, DWORD* needed) {
      return QueryServiceConfigW(service.Get(), reinterpret_cast<QUERY_SERVICE_CONFIGW*>(data),
                                 size, needed);
    });
    if (error != ERROR_SUCCESS) throw EOSError(ServiceSubject(name), "QueryServiceConfigW", error);
    // Everything but the start type is left as it is: a display name written back would
    // replace an indirect (localised) one with its text.
    if (!ChangeServiceConfigW(service.Get(), SERVICE_NO_CHANGE, startType, SERVICE_NO_CHANGE,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
      throw EOSError(ServiceSubject(name), "ChangeServiceConfigW", GetLastError());
    }
  }

 private:
  TScHandle FManager;
};

}  // namespace

std::unique_ptr<IServiceManager> TWin32Services::OpenManager() {
  TScHandle manager(OpenSCManagerW(nullptr, L"ServicesActive", ScmAccess::Manager));
  if (!manager) throw EOSError("service control manager", "OpenSCManagerW", GetLastError());
  return std::make_unique<TWin32ServiceManager>(std::move(manager));
}
