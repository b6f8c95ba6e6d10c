#include "ProbeRows.h"

#include <exception>
#include <type_traits>

#include "platform/TextConvert.h"
#include "probes/ProbeExplanation.h"
#include "probes/ProbeIds.h"
#include "probes/UntRules.h"

TColor ProbeTextColor(const TTreeData& AData, bool ARoot, bool ASelected, int AColumn) {
  if (ARoot || ASelected) return RgbHex(AColumn == 0 ? 0x434343 : 0x7B7B7B);
  if (AData.Patched) return RgbHex(0x155724);
  if (AData.Optionnal) return RgbHex(0x856404);
  return RgbHex(0x721C24);
}

TProbeCellLook ProbeCellLook(const TTreeData& AData, bool ARoot, const TProbePalette& APalette) {
  if (ARoot) return {clNone, 0, RgbHex(0xEEF2F3)};
  if (AData.Patched && AData.Optionnal) return {APalette.OptionalBorder, 4, APalette.Patched};
  if (AData.Patched) return {clNone, 0, APalette.Patched};
  if (AData.Optionnal) return {clNone, 0, APalette.Optional};
  return {clNone, 0, APalette.Unpatched};
}

std::string ProbeIdOf(const TProbeRef& AProbe) {
  if (const auto* registry = std::get_if<TRegistryPatcher*>(&AProbe)) {
    // The English name keeps the identifier whatever language the tree shows.
    if (!RegistryPatcherList || !*registry) return {};
    const auto names = RegistryRuleNames();
    for (size_t i = 0; i < RegistryPatcherList->size() && i < names.size(); ++i) {
      if ((*RegistryPatcherList)[i].get() == *registry) return RegistryProbeId(names[i]);
    }
    return {};
  }
  if (const auto* task = std::get_if<TTaskSchedulerItem*>(&AProbe)) {
    if (!*task || !(*task)->Owner()) return {};
    return TaskProbeId((*task)->Owner()->Path(), (*task)->Name());
  }
  if (const auto* service = std::get_if<TServicesItem*>(&AProbe)) {
    return *service ? ServiceProbeId((*service)->ServiceName()) : std::string();
  }
  return {};
}

TProbeRowTexts ProbeRowTexts(const TTreeData& AData) {
  TProbeRowTexts texts;
  texts.Description = AData.Column2;
  const std::string id = ProbeIdOf(AData.Data);
  if (id.empty()) return texts;
  const auto explanation = ProbeExplanation(id);
  if (!explanation) return texts;
  const bool registry = std::holds_alternative<TRegistryPatcher*>(AData.Data);
  if (registry || texts.Description.empty()) texts.Description = explanation->Description;
  texts.Hint = explanation->SideEffect;
  return texts;
}

std::optional<bool> ReadProbeState(const TProbeRef& AProbe) {
  if (const auto* registry = std::get_if<TRegistryPatcher*>(&AProbe); registry && *registry) {
    const TPatchStatus status = (*registry)->Status();
    if (status == psUnknown) return std::nullopt;
    return status == psPatched;
  }
  if (const auto* task = std::get_if<TTaskSchedulerItem*>(&AProbe); task && *task) {
    const TTaskSchedulerStatus status = (*task)->Status();
    if (status == tssUnknown) return std::nullopt;
    return status == tssDisabled;
  }
  if (const auto* service = std::get_if<TServicesItem*>(&AProbe); service && *service) {
    const TServiceStatus status = (*service)->Status();
    if (status == ssUnknown) return std::nullopt;
    return status == ssDisabled;
  }
  return std::nullopt;
}

TApplyOutcome ApplyAndReadBack(const TProbeRef& AProbe, TPatchMode AMode) {
  TApplyOutcome outcome;
  try {
    std::visit(
        [AMode](auto probe) {
          if constexpr (!std::is_same_v<decltype(probe), std::monostate>) {
            if (probe) probe->Apply(AMode);
          }
        },
        AProbe);
  } catch (const std::exception& error) {
    outcome.Error = error.what();
  }
  // Read back also after a failure: part of the probe may have been written.
  try {
    outcome.Patched = ReadProbeState(AProbe);
  } catch (const std::exception& error) {
    if (outcome.Error.empty()) outcome.Error = error.what();
  }
  // An apply that raised nothing but left the probe elsewhere (not installed, a value that would
  // not take) is a failure too.
  const bool wanted = AMode == pmPatch;
  if (outcome.Error.empty() && outcome.Patched != wanted) {
    if (!outcome.Patched) {
      outcome.Error = "its state cannot be read after the change";
    } else {
      outcome.Error = wanted ? "it is still not patched after the change"
                             : "it is still patched after the change";
    }
  }
  return outcome;
}

std::string ApplyRunCommand(TPatchMode AMode, const std::wstring& AName) {
  return (AMode == pmPatch ? "Fix " : "Unfix ") + ToUtf8(AName);
}
