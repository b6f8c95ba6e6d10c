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
                  ICliHost& host);
int RunHistory(const TCliOptions& options, IPlatform& platform, ICliHost& host);
int RunUndoCommand(const TCliOptions& options, IPlatform& platform, ICliHost& host);
int RunKeep(const TCliOptions& options, IPlatform& platform, ICliHost& host);
// Opens the platform's change journal for a command, telling of a damaged file kept aside; false,
// with the reason written, when there is no journal or it cannot be used.
class TChangeJournal;
bool OpenCliJournal(IPlatform& platform, ICliHost& host, TChangeJournal*& journal);

// "honoured" (whether this PC heeds the probe's values at all, as far as its edition and build
// tell) and "whyNotHonoured" (the reason, or null), as members of an object the caller has begun.
struct TSystemEdition;
class TJsonWriter;
void WriteHonourMembers(TJsonWriter& json, std::string_view probeId, const TSystemEdition& edition);

// Pads text with blanks to width, for the columns of the text reports.
std::string PadRight(std::string text, size_t width);
// Text for the text reports with every control character written as an escape ("\n", "\t",
// "\x1B", "\u0085"), so that a planted value cannot break the columns or move the cursor.
std::string EscapeControls(std::string_view utf8);
// Writes a report to standard output; when that fails, says so on standard error and returns
// SomeFailed, otherwise exitCode.
int WriteOutOrFail(ICliHost& host, std::string_view text, int exitCode);
