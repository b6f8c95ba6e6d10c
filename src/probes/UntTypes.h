// The enumerations every probe kind shares.
#pragma once

#include <cstdint>

// Direction of an Apply: switch the feature off / restore it.
enum TPatchMode : uint8_t { pmPatch, pmUnpatch };

// State of a registry patch or registry probe.
enum TPatchStatus : uint8_t { psUnpatched, psPatched, psUnknown };
