// The in-memory machine's service control manager: installed services in installation order
// (the enumeration order), names matched without regard to letter case, fault injection and a
// count of every manager call. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ServiceControl.h"

class TMemoryServices : public IServiceControl {
 public:
  std::unique_ptr<IServiceManager> OpenManager() override;

  void Install(std::wstring_view name, uint32_t startType, std::wstring_view description = {});
  void Uninstall(std::wstring_view name);
  // Empty when not installed.
  std::optional<uint32_t> StartTypeOf(std::wstring_view name) const;
  size_t Installed() const;

  // Faults. A code of WinError::Success removes the fault.
  void FailOpenManager(uint32_t code = WinError::AccessDenied);
  void FailOpenService(std::wstring_view name, uint32_t code = WinError::AccessDenied);
  void FailQueryConfig(std::wstring_view name, uint32_t code = WinError::AccessDenied);
  void FailChange(std::wstring_view name, uint32_t code = WinError::AccessDenied);
  void ClearFaults();

  // How often each call was made ("OpenSCManagerW", "EnumServicesStatusExW", "OpenServiceW",
  // "QueryServiceConfigW", "QueryServiceConfig2W", "ChangeServiceConfigW"), and all together.
  size_t Calls(const std::string& call) const;
  size_t TotalCalls() const;
  void ClearCalls();
  // The access masks asked for with OpenSCManagerW and OpenServiceW, in order.
  std::vector<uint32_t> ManagerAccesses() const;
  std::vector<uint32_t> ServiceAccesses() const;
  // Managers opened and not yet closed.
  size_t OpenManagers() const;

 private:
  class TManager;
  struct TService {
    std::wstring Name;
    uint32_t StartType;
    std::wstring Description;
    uint32_t OpenFault = WinError::Success;
    uint32_t ConfigFault = WinError::Success;
    uint32_t ChangeFault = WinError::Success;
  };

  void CountLocked(const std::string& call) { ++FCalls[call]; }
  TService* FindLocked(std::wstring_view name);
  const TService* FindLocked(std::wstring_view name) const;
  TService& Existing(std::wstring_view name);

  mutable std::mutex FLock;
  std::vector<TService> FServices;
  uint32_t FOpenManagerFault = WinError::Success;
  std::map<std::string, size_t> FCalls;
  std::vector<uint32_t> FManagerAccesses;
  std::vector<uint32_t> FServiceAccesses;
  size_t FOpenManagers = 0;
};
