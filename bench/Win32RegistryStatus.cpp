#include "RegistryStatusBench.h"
#include "platform/win32/Win32Registry.h"

int main() {
  TWin32Registry registry;
  BenchRegistryStatus("Windows registry", registry, 50);
  return 0;
}
