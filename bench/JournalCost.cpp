// The journal's own cost on the in-memory machine: the records, the originals and the reads of
// the state before each change; the disk's flushes are measured by Win32JournalCost.
#include "JournalCostBench.h"
#include "platform/JournalingPlatform.h"
#include "platform/memory/MemoryJournalStore.h"
#include "platform/memory/MemoryMachine.h"

int main() {
  TMemoryMachine machine;
  for (const wchar_t* name : {L"DiagTrack", L"dmwappushservice", L"WerSvc"}) {
    machine.Svc().Install(name, SvcStart::Auto);
  }
  TMemoryJournalStore store;
  TChangeJournal journal(store, "bench", "bench");
  TJournalingPlatform journalled(machine, journal);
  BenchJournalCost("in-memory machine and journal", machine, journalled, 200);
  return 0;
}
