// Whether this machine heeds a probe's values at all. Several policies are honoured only by some
// editions of Windows (Pro, Enterprise, Education) or only from a given build: written on another
// machine they sit in the registry and change nothing. The state shown still follows what the
// registry holds; this only says why a patched probe may change nothing here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

// The edition and build Windows reports of itself; empty where it says nothing.
struct TSystemEdition {
  std::wstring EditionId;         // "Core", "Professional", "Enterprise", "EducationN" ...
  std::optional<uint32_t> Build;  // CurrentBuildNumber, 26100
};

// Reads EditionID and CurrentBuildNumber under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion
// (64-bit view), with read rights only. A value that is absent, unreadable or of another type is
// left empty: it is a hint for the user, never a reason to fail.
TSystemEdition ReadSystemEdition(IRegistry& registry);

// Why the probe of this identifier (ASCII letter case ignored) is not honoured on a machine of
// this edition and build, in plain words; empty when it is, when the probe has no such rule, or
// when the machine does not say enough to tell.
std::optional<std::wstring> NotHonouredReason(std::string_view probeId,
                                              const TSystemEdition& edition);

// The probe tree's tip for a row: the tip it has, then, on a line of its own, why this machine
// does not honour the probe, read from the installed platform.
std::wstring WithHonourTip(std::wstring tip, std::string_view probeId);
