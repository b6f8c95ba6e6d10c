// What a row of the probe tree shows, without a window: its text colour and cell background by
// state, its description and hint.
#pragma once

#include <string>

#include "probes/UntTypes.h"
#include "shell/model/ProbeTree.h"
#include "ui/model/UiTypes.h"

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

// The Description column and the row's hint, translated. Registry probes show our description;
// tasks and services keep the system's text when it has one. The hint says what switching the
// probe off costs (optional probes say why they are optional), after why the probe could not be
// read or which of its values are still on.
struct TProbeRowTexts {
  std::wstring Description;
  std::wstring Hint;
};
TProbeRowTexts ProbeRowTexts(const TTreeData& AData);
