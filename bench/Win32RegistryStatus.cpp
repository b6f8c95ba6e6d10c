#include <windows.h>

#include "RegistryStatusBench.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Registry.h"

namespace {

// Every value in both views, read the way a status read must at the least: the key opened with
// the probes' access, the value queried, the key closed.
void ThreeCallFloor(const TRegistryPatcherList& list) {
  BYTE data[256];
  for (const auto& probe : list) {
    for (const auto& patch : probe->Patchs()) {
      const HKEY root = patch->Hive() == rhLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
      const std::wstring path = patch->RelativeKeyPath();
      for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        TKeyHandle key;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS | view, key.Put()) !=
            ERROR_SUCCESS) {
          continue;
        }
        DWORD type = 0;
        DWORD size = sizeof(data);
        RegQueryValueExW(key.Get(), patch->ValueName().c_str(), nullptr, &type, data, &size);
      }
    }
  }
}

}  // namespace

int main() {
  TWin32Registry registry;
  BenchRegistryStatus("Windows registry", registry, 50, &ThreeCallFloor);
  return 0;
}
