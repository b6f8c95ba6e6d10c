// `drift`: what was switched back on since Stillmark switched it off, the detection half of a
// remediation (exit code 0 when there is none, 1 when there is some); and the probes and values
// `fix --drifted` switches off again, the remediation half.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCatalogue.h"
#include "cli/CliHost.h"
#include "probes/ProbeDrift.h"

int RunDrift(const TCliOptions& options, TCliCatalogue& catalogue, IPlatform& platform,
             ICliHost& host);

// What fix --drifted applies: the probes with drift, in catalogue order, and the values of them
// to write (their journal subjects); Failed when the journal could not be read (said on stderr).
struct TDriftedSelection {
  std::vector<const TCliProbe*> Probes;
  std::set<std::wstring> Values;
  bool Failed = false;
};
TDriftedSelection SelectDrifted(TCliCatalogue& catalogue, IPlatform& platform, ICliHost& host);
