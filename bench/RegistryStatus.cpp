#include "RegistryStatusBench.h"
#include "platform/memory/MemoryRegistry.h"

int main() {
  TMemoryRegistry registry;
  BenchRegistryStatus("in-memory registry", registry, 2000);
  return 0;
}
