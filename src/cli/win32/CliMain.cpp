// stillmark-cli: the probes of Stillmark for scripts and fleets. The logic lives in src/cli;
// this only hands it the real system and the process.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "cli/win32/Win32CliHost.h"
#include "platform/win32/Win32JournalStore.h"

int wmain(int argc, wchar_t** argv) {
  // No "insert a disk" or critical-error boxes: a script must never wait on a dialog.
  StartProcess();
  std::vector<std::wstring> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  TWin32CliHost host;
  try {
    // Every change goes through the journal; it is opened only by the commands that change
    // something, so reading needs neither elevation nor the journal's folder. The multi-threaded
    // apartment makes no hidden apartment window, which under Wine starts a desktop process on
    // its own (bench_Win32CliVersusBatch measures both apartments).
    TWin32JournaledPlatform system("stillmark-cli", {}, TComModel::MultiThreaded);
    return RunCli(args, system.Platform(), host);
  } catch (const std::exception& error) {
    host.WriteErr(std::string("stillmark-cli: ") + error.what() + "\n");
    return CliExit::SomeFailed;
  }
}
