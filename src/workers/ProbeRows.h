// What a row of the probe tree shows and does, without a window: its text colour and cell
// background by state, its description and hint, and applying its probe with the state read
// back from the system afterwards.
#pragma once

#include <optional>
#include <string>

#include "probes/UntTypes.h"
#include "ui/model/UiTypes.h"
#include "workers/ProbeTree.h"

// The four state colours a row's background is made of (normal or high-contrast scheme).
struct TProbePalette {
  TColor Unpatched = clNone;
  TColor Patched = clNone;
  TColor Optional = clNone;
  TColor OptionalBorder = clNone;
};

// Text of a cell: the same in both schemes.
TColor ProbeTextColor(const TTreeData& AData, bool ARoot, bool ASelected, int AColumn);

// A cell's background: Mark fills the whole cell first and Fill the cell without its first
// MarkWidth pixels; clNone fills nothing.
struct TProbeCellLook {
  TColor Mark = clNone;
  int MarkWidth = 0;
  TColor Fill = clNone;
};
TProbeCellLook ProbeCellLook(const TTreeData& AData, bool ARoot, const TProbePalette& APalette);

// The stable identifier of the probe a node holds (see probes/ProbeIds.h); empty for a root or
// a registry probe that is not in the catalogue.
std::string ProbeIdOf(const TProbeRef& AProbe);

// The Description column and the row's hint, translated. Registry probes show our description;
// tasks and services keep the system's text when it has one. The hint says what switching the
// probe off costs (optional probes say why they are optional).
struct TProbeRowTexts {
  std::wstring Description;
  std::wstring Hint;
};
TProbeRowTexts ProbeRowTexts(const TTreeData& AData);

// The probe's state as the system has it now: patched or not, or empty when it cannot tell (not
// installed, unknown). Raises what the probe's status read raises.
std::optional<bool> ReadProbeState(const TProbeRef& AProbe);

// One probe applied in a mode and its state read back, so that a node never shows a state the
// machine does not have. Error is empty when the apply and the read succeeded; a probe that
// applied only in part reads back as not patched.
struct TApplyOutcome {
  std::optional<bool> Patched;  // read back; empty when unknown
  std::string Error;
};
TApplyOutcome ApplyAndReadBack(const TProbeRef& AProbe, TPatchMode AMode);

// The change journal's name for applying one probe or one group from its check box: "Fix NAME"
// or "Unfix NAME".
std::string ApplyRunCommand(TPatchMode AMode, const std::wstring& AName);
