// Drift: what was switched back on behind Stillmark's back after Stillmark switched it off (a
// Windows update resetting a policy value, re-enabling a task, putting a service back on
// automatic). A value in a view, a task or a service has drifted when Stillmark's last change to
// it switched it off (a fix, by the program or the command line, not an undo) and a fresh reading
// finds it not off. Stillmark's own later changes (an unfix, an undo) are its last change, so they
// are never drift; nor is a value a listing created with its default.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ChangeJournal.h"
#include "probes/ProbeApply.h"

// One value in one view, a task or a service that a fix writes, as a fresh reading found it.
struct TLiveSubject {
  size_t Probe = 0;  // the index of its probe in the list that was read
  // Kind and address as the journal records them, with what a fix leaves there: After for a
  // value, StateAfter for a service (its start type) or a task (0, disabled).
  TJournalChange Address;
  // Not installed, or not readable: whether it drifted cannot be told.
  bool Readable = true;
  bool Off = false;  // holds what a fix leaves there, by the probe's own rule
  std::string Now;   // what is there, in words
};

// Reads every subject of the probes: each value in each view (one for a key both views share),
// each task and service.
std::vector<TLiveSubject> ReadLiveSubjects(std::span<const TProbeTarget> AProbes,
                                           TProbeConnections& AConnections);

struct TDriftItem {
  size_t Probe = 0;
  TJournalChange Address;
  std::string Subject;  // "HKLM\...\AllowTelemetry (64-bit view)", "service DiagTrack"
  std::string Set;      // what Stillmark left there, in words
  std::string Now;      // what is there now
  uint64_t Run = 0;     // the run of Stillmark's last change
};

// The drifted subjects, in the order of the reading.
std::vector<TDriftItem> FindDrift(const TJournalContents& AContents,
                                  std::span<const TLiveSubject> ALive);

// One number for a drift set, the same for the same subjects in any order: what a user who
// declined to mend it is not asked about again.
uint64_t DriftFingerprint(std::span<const TDriftItem> ADrift);
