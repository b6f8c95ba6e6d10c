// The journal's cost on the real registry and file system (under Wine: the prefix's registry and
// the host's disk), with every record flushed to the disk before its change.
#include <windows.h>

#include "JournalCostBench.h"
#include "platform/win32/Win32JournalStore.h"

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"journal-bench-" +
                              std::to_wstring(GetCurrentProcessId()) + L"\\Stillmark\\Journal";
  CreateDirectoryW(
      (std::wstring(temp) + L"journal-bench-" + std::to_wstring(GetCurrentProcessId())).c_str(),
      nullptr);
  TWin32Platform plain;
  TWin32JournaledPlatform journalled("bench", folder);
  if (!journalled.Journal().Open()) {
    std::printf("the journal could not be opened: %s\n", journalled.Journal().Error().c_str());
    return 1;
  }
  BenchJournalCost("Windows registry and journal files", plain, journalled.Platform(), 5);
  return 0;
}
