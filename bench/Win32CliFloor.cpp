// The floor of stillmark-cli's commands: the fewest system calls that answer the same questions
// and make the same changes, and nothing else (no report, no checks beyond the comparison).
// Argument: list, fix or unfix; start-up stops after the catalogue is built; connect-sta and
// connect-mta only connect to the scheduler from that apartment; list-timed makes the calls of
// list and prints how long they took, the floor of the program's listing, and writes the
// moments it began and ended to the program's timing log (platform/TimingLog.h) when one is
// named. The catalogue only says what to read. Prints nothing else.
#include <taskschd.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CliCatalogue.h"
#include "platform/TimingLog.h"
#include "platform/win32/ComOwners.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Platform.h"

namespace {

enum class TMode { List, Fix, Unfix };

HKEY RootOf(const TRegistryPatch& patch) {
  return patch.Hive() == rhLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool Holds(const BYTE* data, DWORD size, DWORD type, const TRegValue& wanted) {
  return type == wanted.Type && size == wanted.Data.size() &&
         std::memcmp(data, wanted.Data.data(), size) == 0;
}

void Registry(const TCliCatalogue& catalogue, TMode mode) {
  BYTE data[256];
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry || (mode == TMode::Fix && probe.Optional)) continue;
    for (const auto& patch : probe.Registry->Patchs()) {
      const std::wstring path = patch->RelativeKeyPath();
      const std::wstring& name = patch->ValueName();
      const TRegValue wanted = patch->ValueFor(mode == TMode::Fix ? pmPatch : pmUnpatch);
      for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        const REGSAM access =
            STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | (mode == TMode::List ? 0 : KEY_SET_VALUE);
        TKeyHandle key;
        LSTATUS rc = RegOpenKeyExW(RootOf(*patch), path.c_str(), 0, access | view, key.Put());
        if (rc == ERROR_FILE_NOT_FOUND && mode == TMode::Fix) {
          rc = RegCreateKeyExW(RootOf(*patch), path.c_str(), 0, nullptr, 0, access | view, nullptr,
                               key.Put(), nullptr);
        }
        if (rc != ERROR_SUCCESS) continue;
        DWORD type = 0;
        DWORD size = sizeof(data);
        rc = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, data, &size);
        if (mode == TMode::List || (rc == ERROR_SUCCESS && Holds(data, size, type, wanted))) {
          continue;
        }
        if (mode == TMode::Unfix && rc != ERROR_SUCCESS) continue;  // absent is the default
        RegSetValueExW(key.Get(), name.c_str(), 0, wanted.Type, wanted.Data.data(),
                       static_cast<DWORD>(wanted.Data.size()));
        size = sizeof(data);
        RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, data, &size);
      }
    }
  }
}

void Services(const TCliCatalogue& catalogue, TMode mode) {
  TScHandle manager(OpenSCManagerW(nullptr, L"ServicesActive", 0x20015));
  if (!manager) return;
  alignas(8) BYTE buffer[8192];
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer);
  DWORD needed = 0;
  const DWORD access = mode == TMode::List
                           ? SERVICE_QUERY_CONFIG
                           : SERVICE_QUERY_STATUS | SERVICE_CHANGE_CONFIG | SERVICE_QUERY_CONFIG;
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind != TProbeKind::Service) continue;
    TScHandle service(OpenServiceW(manager.Get(), probe.ServiceName.c_str(), access));
    if (!service) continue;
    if (!QueryServiceConfigW(service.Get(), config, sizeof(buffer), &needed)) continue;
    if (mode == TMode::List) continue;
    const bool disabled = config->dwStartType == SERVICE_DISABLED;
    if (disabled == (mode == TMode::Fix)) continue;
    ChangeServiceConfigW(service.Get(), SERVICE_NO_CHANGE,
                         mode == TMode::Fix ? SERVICE_DISABLED : SERVICE_AUTO_START,
                         SERVICE_NO_CHANGE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    QueryServiceConfigW(service.Get(), config, sizeof(buffer), &needed);
  }
}

void Tasks(TCliCatalogue& catalogue, TMode mode, TComModel model = TComModel::MultiThreaded) {
  const TComApartment apartment(model);
  TComPtr<ITaskService> service;
  if (FAILED(CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER,
                              __uuidof(ITaskService), service.PutVoid()))) {
    return;
  }
  const TVariant none;
  if (FAILED(service->Connect(none.Get(), none.Get(), none.Get(), none.Get()))) return;
  for (const auto& folderPatcher : catalogue.Folders()) {
    const TBstr path(folderPatcher->Path());
    TComPtr<ITaskFolder> folder;
    if (FAILED(service->GetFolder(path.Get(), folder.Put()))) continue;
    for (const auto& probe : catalogue.Probes()) {
      if (probe.Folder != folderPatcher.get()) continue;
      const TBstr name(probe.TaskName);
      TComPtr<IRegisteredTask> task;
      if (FAILED(folder->GetTask(name.Get(), task.Put()))) continue;
      VARIANT_BOOL enabled = VARIANT_FALSE;
      if (FAILED(task->get_Enabled(&enabled)) || mode == TMode::List) continue;
      if ((enabled != VARIANT_FALSE) != (mode == TMode::Fix)) continue;
      task->put_Enabled(mode == TMode::Fix ? VARIANT_FALSE : VARIANT_TRUE);
      task->get_Enabled(&enabled);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "list";
  const TMode mode = command == "fix"     ? TMode::Fix
                     : command == "unfix" ? TMode::Unfix
                                          : TMode::List;
  TWin32Platform platform;
  TCliCatalogue catalogue(platform, false);
  if (command == "start-up") return 0;
  // A connection to the scheduler alone, in one apartment or the other, for choosing one.
  if (command == "connect-sta" || command == "connect-mta") {
    catalogue.Folders().clear();
    Tasks(catalogue, mode,
          command == "connect-sta" ? TComModel::SingleThreaded : TComModel::MultiThreaded);
    return 0;
  }
  TimingLog::Mark("floor-begin");
  const auto start = std::chrono::steady_clock::now();
  Registry(catalogue, mode);
  TimingLog::Mark("floor-registry");
  Tasks(catalogue, mode);
  TimingLog::Mark("floor-tasks");
  Services(catalogue, mode);
  TimingLog::Mark("floor-services");
  if (command == "list-timed") {
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("%.1f\n", spent.count());
  }
  return 0;
}
