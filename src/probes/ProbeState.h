// What a probe is now, by one rule for the command line and the program: a registry probe is
// switched off only when every value in every view holds exactly its patched value; one with
// some values switched off and some not is not, and says which are still on. Tasks and services
// are switched off when disabled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "probes/ProbeApply.h"
#include "probes/RegistryReadBack.h"

enum class TProbeState : uint8_t {
  Unpatched,   // switched on
  Patched,     // switched off
  Other,       // a registry probe with a value that holds neither its default nor its patched data
  NotPresent,  // not installed; a registry probe none of whose values is there in any view
  Error,       // it could not be read
};

struct TRegistryValueReading {
  const TRegistryPatch* Patch = nullptr;
  std::array<TValueView, kRegistryViews.size()> Views;  // in the order of kRegistryViews
};

struct TProbeReading {
  TProbeState State = TProbeState::NotPresent;
  std::string Error;  // why it could not be read
  // Registry probes: every value, read in both views with read rights only.
  std::vector<TRegistryValueReading> Values;
  // Registry probes switched off in part: the values that do not hold their patched data, as
  // "HKLM\...\Name"; with the view when the key is one of each view and only one is still on.
  std::vector<std::wstring> StillOn;

  bool Patched() const { return State == TProbeState::Patched; }
};

// Reads every value of the probe in both views; creates nothing.
TProbeReading ReadRegistryProbe(const TRegistryPatcher& AProbe);
// Any kind, tasks and services through the run's connections. Never raises: a failure is Error.
TProbeReading ReadProbe(const TProbeTarget& AProbe, TProbeConnections& AConnections);
