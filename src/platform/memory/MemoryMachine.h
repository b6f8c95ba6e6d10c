// A Windows machine held in memory, for tests, benchmarks and demos.
#pragma once

#include "platform/Platform.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/MemorySystemRestore.h"
#include "platform/memory/MemoryTaskScheduler.h"

class TMemoryMachine : public IPlatform {
 public:
  IRegistry& Registry() override { return FRegistry; }
  IServiceControl& Services() override { return FServices; }
  ITaskScheduler& TaskScheduler() override { return FTasks; }
  ISystemRestore& SystemRestore() override { return FRestore; }
  IRegionalClock& Clock() override { return FClock; }
  bool IsWindows10OrGreater() override { return FWindows10; }

  TMemoryRegistry& Reg() { return FRegistry; }
  TMemoryServices& Svc() { return FServices; }
  TMemoryTaskScheduler& Tasks() { return FTasks; }
  TMemorySystemRestore& Restore() { return FRestore; }
  TMemoryClock& LocalClock() { return FClock; }
  void SetWindows10(bool value) { FWindows10 = value; }

 private:
  TMemoryRegistry FRegistry;
  TMemoryServices FServices;
  TMemoryTaskScheduler FTasks;
  TMemorySystemRestore FRestore;
  TMemoryClock FClock;
  bool FWindows10 = true;
};
