#include "ProbeHonour.h"

#include "platform/Platform.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"

namespace {

// Editions as the policies' applicability tables group them.
enum TEditionFamily : uint8_t {
  efHome = 1,
  efPro = 2,
  efEnterprise = 4,
  efEducation = 8,
  efServer = 16,
  efSE = 32,
};

struct TFamilyName {
  std::wstring_view Prefix;  // of EditionID, upper case
  uint8_t Family;
  std::wstring_view Name;
};

// "CoreSingleLanguage", "ProfessionalWorkstation", "EnterpriseS", "IoTEnterpriseS",
// "ServerDatacenter": the family is in the first word. Pro Education is a Pro edition.
constexpr TFamilyName kFamilies[] = {
    {L"CORE", efHome, L"Windows Home"},
    {L"PROFESSIONAL", efPro, L"Windows Pro"},
    {L"ENTERPRISE", efEnterprise, L"Windows Enterprise"},
    {L"IOTENTERPRISE", efEnterprise, L"Windows IoT Enterprise"},
    {L"EDUCATION", efEducation, L"Windows Education"},
    {L"SERVER", efServer, L"Windows Server"},
    {L"CLOUDEDITION", efSE, L"Windows SE"},
};

struct THonourRule {
  std::string_view Id;
  uint8_t Families;             // the editions that honour it
  std::wstring_view Honouring;  // the same, in words
  uint32_t MinBuild;            // 0: every build
  std::wstring_view Release;    // the first release that honours it
};

// The editions most policies' pages list: all but Home and Server.
constexpr uint8_t kPolicyEditions = efPro | efEnterprise | efEducation | efSE;
constexpr std::wstring_view kPolicyEditionsText = L"Pro, Enterprise, Education and SE editions";

// From the applicability tables of the pages each probe's explanation names.
constexpr THonourRule kRules[] = {
    {"registry/telemetry",
     efEnterprise | efEducation | efServer,
     L"Enterprise, Education and Server editions",
     0,
     {}},
    {"registry/windows-recall-snapshots", efPro | efEnterprise | efEducation,
     L"Pro, Enterprise and Education editions", 26100, L"Windows 11 version 24H2"},
    {"registry/windows-recall", efPro | efEnterprise | efEducation,
     L"Pro, Enterprise and Education editions", 26100, L"Windows 11 version 24H2"},
    {"registry/windows-copilot", efPro | efEnterprise | efEducation,
     L"Pro, Enterprise and Education editions", 19044, L"Windows 10 version 21H2"},
    {"registry/windows-widgets", kPolicyEditions, kPolicyEditionsText, 22000,
     L"Windows 11 version 21H2"},
    {"registry/search-highlights", kPolicyEditions, kPolicyEditionsText, 19042,
     L"Windows 10 version 20H2"},
    {"registry/diagnostic-logs-and-dumps", kPolicyEditions, kPolicyEditionsText, 22000,
     L"Windows 11 version 21H2"},
    {"registry/onesettings-downloads", kPolicyEditions, kPolicyEditionsText, 22000,
     L"Windows 11 version 21H2"},
    {"registry/windows-error-reporting", kPolicyEditions, kPolicyEditionsText, 15063,
     L"Windows 10 version 1703"},
    {"registry/app-and-device-inventory", kPolicyEditions, kPolicyEditionsText, 26100,
     L"Windows 11 version 24H2"},
    {"registry/account-notifications", kPolicyEditions, kPolicyEditionsText, 26100,
     L"Windows 11 version 24H2"},
};

const TFamilyName* FamilyOf(std::wstring_view editionId) {
  const std::wstring upper = UpperAscii(editionId);
  for (const auto& family : kFamilies) {
    if (upper.rfind(family.Prefix, 0) == 0) return &family;
  }
  return nullptr;
}

std::optional<std::wstring> ReadText(const TRegKey& key, std::wstring_view name) {
  TRegValue value;
  if (key.Query(name, value) != WinError::Success) return std::nullopt;
  if (value.Type != RegType::Sz && value.Type != RegType::ExpandSz) return std::nullopt;
  return DecodeRegString(value.Data);
}

std::optional<uint32_t> BuildNumber(const std::wstring& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  uint32_t number = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    number = number * 10 + static_cast<uint32_t>(c - L'0');
  }
  return number;
}

}  // namespace

TSystemEdition ReadSystemEdition(IRegistry& registry) {
  TSystemEdition edition;
  TRegKey key;
  if (OpenRegKey(registry, TRegistryRoot::LocalMachine,
                 L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                 RegAccess::StandardRightsRead | RegAccess::QueryValue | RegAccess::Wow64_64Key,
                 key) != WinError::Success) {
    return edition;
  }
  if (auto id = ReadText(key, L"EditionID")) edition.EditionId = std::move(*id);
  if (auto build = ReadText(key, L"CurrentBuildNumber")) edition.Build = BuildNumber(*build);
  return edition;
}

std::optional<std::wstring> NotHonouredReason(std::string_view probeId,
                                              const TSystemEdition& edition) {
  const THonourRule* rule = nullptr;
  for (const auto& candidate : kRules) {
    if (SameTextAscii(FromUtf8(candidate.Id), FromUtf8(probeId))) rule = &candidate;
  }
  if (!rule) return std::nullopt;
  std::wstring reason;
  // An edition this table does not know says nothing either way.
  if (const TFamilyName* family = FamilyOf(edition.EditionId);
      family && !(rule->Families & family->Family)) {
    reason = L"only " + std::wstring(rule->Honouring) + L" honour it; this PC runs " +
             std::wstring(family->Name) + L" (EditionID " + edition.EditionId + L")";
  }
  if (rule->MinBuild && edition.Build && *edition.Build < rule->MinBuild) {
    if (!reason.empty()) reason += L"; ";
    reason += L"it needs " + std::wstring(rule->Release) + L" (build " +
              std::to_wstring(rule->MinBuild) + L") or later; this PC runs build " +
              std::to_wstring(*edition.Build);
  }
  if (reason.empty()) return std::nullopt;
  // Both openings above are lower-case ASCII.
  reason[0] = static_cast<wchar_t>(reason[0] - L'a' + L'A');
  return reason;
}

std::wstring WithHonourTip(std::wstring tip, std::string_view probeId) {
  if (probeId.empty()) return tip;
  const auto reason = NotHonouredReason(probeId, ReadSystemEdition(CurrentPlatform().Registry()));
  if (!reason) return tip;
  if (!tip.empty()) tip += L"\n";
  return tip + Translation::_(L"Not honoured on this PC: ") + *reason;
}
