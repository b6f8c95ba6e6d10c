// Commands for every user (--user all): the accounts with a profile on this machine and the
// default profile, each account's hive loaded for the run when its user is not signed in.
#pragma once

#include <functional>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliHost.h"
#include "platform/Platform.h"

// Lists the accounts and names them, loading nothing; false, with the reason written, when the
// profiles cannot be listed.
bool ListEveryUser(IPlatform& platform, std::vector<TUserTarget>& targets, ICliHost& host);
// Lists the accounts, names them and loads the hives of those not signed in (into hives, which
// unloads them when the run ends). An account that cannot be reached keeps the reason in its
// Problem and the others go on; false, with the reason written, when the profiles cannot be
// listed at all.
bool ReachEveryUser(IPlatform& platform, TLoadedHives& hives, std::vector<TUserTarget>& targets,
                    ICliHost& host);
// One line on standard error for each account not reached; SomeFailed when there is one.
int TellUnreachedUsers(const std::vector<TUserTarget>& targets, ICliHost& host);

// A command's report for one part of the run, written to the host it is handed.
using TUserCommand = std::function<int(const TCliOptions&, ICliHost&)>;
// list, fix, unfix or explain: the machine's probes once, then the per-user probes once for each
// account reached, and one report that names each account (text, or one JSON object).
int RunForEveryUser(const TCliOptions& options, IPlatform& platform, ICliHost& host,
                    const std::vector<TUserTarget>& targets, const TUserCommand& command);
