// One run of stillmark-cli: parses the arguments, builds the catalogue on the platform, does the
// command and returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "cli/CliHost.h"
#include "platform/Platform.h"

namespace CliExit {
constexpr int Done = 0;         // every requested change made or already in place
constexpr int SomeFailed = 1;   // some probe could not be read or changed
constexpr int BadUsage = 2;     // unknown command, option or identifier
constexpr int NotElevated = 3;  // the command changes the system and the process is not elevated
}  // namespace CliExit

// args: the arguments after the program name.
int RunCli(const std::vector<std::wstring>& args, IPlatform& platform, ICliHost& host);
