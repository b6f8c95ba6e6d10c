#include "ProbeRows.h"

#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "probes/ProbeExplanation.h"

using Translation::_;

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

void ReadServiceDescription(TTreeData& AData) {
  const auto* service = std::get_if<TServicesItem*>(&AData.Data);
  if (!service || !*service || AData.DescriptionRead) return;
  AData.DescriptionRead = true;
  if (AData.Column2.empty()) AData.Column2 = (*service)->ReadDescription();
}

TProbeRowTexts ProbeRowTexts(const TTreeData& AData) {
  TProbeRowTexts texts;
  texts.Description = AData.Column2;
  if (const auto explanation = ProbeExplanation(AData.Id)) {
    const bool registry = std::holds_alternative<TRegistryPatcher*>(AData.Data);
    if (registry || texts.Description.empty()) texts.Description = explanation->Description;
    texts.Hint = explanation->SideEffect;
  }
  // What the state's colour cannot say comes first: why the probe could not be read, or which of
  // its values are still on.
  if (!AData.Error.empty()) {
    texts.Hint = _(L"It could not be read: ") + FromUtf8(AData.Error) +
                 (texts.Hint.empty() ? L"" : L"\n\n" + texts.Hint);
  } else if (!AData.StillOn.empty()) {
    std::wstring stillOn = _(L"Still on:");
    for (const auto& value : AData.StillOn) stillOn += L"\n" + value;
    texts.Hint = stillOn + (texts.Hint.empty() ? L"" : L"\n\n" + texts.Hint);
  }
  return texts;
}

std::wstring PerUserSettingsLine(const TSessionUsers& AUsers, const std::wstring& AAccountName) {
  const std::wstring target = InteractiveUserHive(AUsers);
  if (target.empty() || SameTextAscii(target, AUsers.Process)) return {};
  return _(L"Per-user settings: ") + (AAccountName.empty() ? target : AAccountName);
}
