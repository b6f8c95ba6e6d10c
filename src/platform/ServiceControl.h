// The service control manager seam: what the service probes ask of it. A run (an enumeration, a
// Fix All, a command of the command line) opens one manager and hands it to every item; a single
// probe operation opens its own. Every question goes to the manager: nothing read is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WinErrors.h"

// One service as read by name: its configuration where it could be read.
struct TServiceConfig {
  std::wstring ServiceName;  // as the manager spells it
  std::optional<uint32_t> StartType;
  // The code of the failed configuration read when StartType is empty.
  uint32_t ConfigError = WinError::Success;
};

// An open connection to the manager of the local machine's active database.
class IServiceManager {
 public:
  virtual ~IServiceManager() = default;
  // The names of every driver and Win32 service, in every state, in the manager's order.
  // Raises EOSError when the manager refuses.
  virtual std::vector<std::wstring> EnumerateServices() = 0;
  // Opens the one service by name (the manager ignores letter case) for reading its
  // configuration; empty when no such service is installed. A configuration that cannot be read
  // is left out; a service that cannot be opened raises EOSError. Its description is not read:
  // a listing shows it only when its row is first shown (QueryDescription).
  virtual std::optional<TServiceConfig> QueryService(std::wstring_view name) = 0;
  // The service's description; empty when it has none, is not installed or it cannot be read.
  virtual std::wstring QueryDescription(std::wstring_view name) = 0;
  // Opens the service with ScmAccess::Change, reads its configuration and changes the start type
  // alone. Raises EOSError naming the failing call.
  virtual void ChangeStartType(std::wstring_view name, uint32_t startType) = 0;
};

class IServiceControl {
 public:
  virtual ~IServiceControl() = default;
  // Opens the manager with ScmAccess::Manager; raises EOSError when it cannot be opened.
  virtual std::unique_ptr<IServiceManager> OpenManager() = 0;
};

// "service NAME", for messages.
std::string ServiceSubject(std::wstring_view name);
