// A Windows machine held in memory, for tests, benchmarks and demos.
#pragma once

#include "platform/Platform.h"
#include "platform/memory/MemoryRegistry.h"

class TMemoryMachine : public IPlatform {
 public:
  IRegistry& Registry() override { return FRegistry; }
  bool IsWindows10OrGreater() override { return FWindows10; }

  TMemoryRegistry& Reg() { return FRegistry; }
  void SetWindows10(bool value) { FWindows10 = value; }

 private:
  TMemoryRegistry FRegistry;
  bool FWindows10 = true;
};
