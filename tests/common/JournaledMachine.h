// A machine seen through a change journal kept in memory, as the program runs on one: for tests
// of the program's runs and of undo.
#pragma once

#include "platform/ChangeJournal.h"
#include "platform/JournalingPlatform.h"
#include "platform/memory/MemoryJournalStore.h"

struct TJournaledMachine {
  explicit TJournaledMachine(IPlatform& machine) : Platform(machine, Journal) {}
  TMemoryJournalStore Store;
  TChangeJournal Journal{Store, "Stillmark", "tester"};
  TJournalingPlatform Platform;
};
