// The commands of stillmark-cli, each on a catalogue built for the run. Each returns the exit
// code and writes its report to the host.
#pragma once

#include <string>

#include "cli/CliArguments.h"
#include "cli/CliCatalogue.h"
#include "cli/CliHost.h"
#include "cli/CliRun.h"

int RunList(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
            ICliHost& host);
int RunFixOrUnfix(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
                  bool createKey, ICliHost& host);

// Pads text with blanks to width, for the columns of the text reports.
std::string PadRight(std::string text, size_t width);
