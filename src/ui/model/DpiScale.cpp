#include "ui/model/DpiScale.h"

#include <atomic>

namespace {

std::atomic<int> gProgramDpi{TDpiScale::DesignDpi};

}  // namespace

TDpiScale ProgramScale() { return TDpiScale(gProgramDpi.load(std::memory_order_relaxed)); }

void SetProgramScale(TDpiScale scale) { gProgramDpi.store(scale.Dpi(), std::memory_order_relaxed); }
