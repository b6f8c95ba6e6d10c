#include "UntRules.h"

#include <string_view>
#include <vector>

#include "probes/Translation.h"

using Translation::_;

std::unique_ptr<TRegistryPatcherList> RegistryPatcherList;
std::unique_ptr<TTaskSchedulerPatcherList> TaskSchedulerPatcherList;
std::unique_ptr<TServicesPatcher> ServicesPatcher;

namespace {

// One line of the catalogue: either a probe, or a registry value of the probe above it with its
// default (feature on) and patched (feature off) value.
struct TRuleRow {
  bool IsProbe;
  bool Optional;
  // A listing on Windows 10 writes a missing value's default. Not for a policy whose absence
  // is "not configured": its default written would switch the feature on where Windows leaves it
  // off (Recall's availability, for one), merely because the program looked.
  bool ListingWritesDefault;
  std::wstring_view Name;  // of the probe
  TRegistryHive Hive;
  std::wstring_view KeyPath;
  std::wstring_view ValueName;
  bool IsString;
  int32_t DefaultNumber;
  int32_t PatchedNumber;
  std::wstring_view DefaultText;
  std::wstring_view PatchedText;
};

constexpr TRegistryHive LM = rhLocalMachine;
constexpr TRegistryHive CU = rhCurrentUser;
// The Data mark of an optional probe, which Fix All leaves alone.
constexpr int32_t kOptionalData = 2;

constexpr TRuleRow Probe(std::wstring_view name) {
  return {true, false, true, name, LM, {}, {}, false, 0, 0, {}, {}};
}

constexpr TRuleRow OptionalProbe(std::wstring_view name) {
  return {true, true, true, name, LM, {}, {}, false, 0, 0, {}, {}};
}

// A probe whose values a listing leaves absent.
constexpr TRuleRow PolicyProbe(std::wstring_view name, bool optional = false) {
  return {true, optional, false, name, LM, {}, {}, false, 0, 0, {}, {}};
}

constexpr TRuleRow Dword(TRegistryHive hive, std::wstring_view key, std::wstring_view value,
                         int32_t defaultValue, int32_t patchedValue) {
  return {false, false, false, {}, hive, key, value, false, defaultValue, patchedValue, {}, {}};
}

constexpr TRuleRow String(TRegistryHive hive, std::wstring_view key, std::wstring_view value,
                          std::wstring_view defaultValue, std::wstring_view patchedValue) {
  return {false, false, false, {}, hive, key, value, true, 0, 0, defaultValue, patchedValue};
}

// clang-format off
constexpr TRuleRow kRegistryRules[] = {
    Probe(L"Telemetry"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", L"AllowTelemetry", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection", L"AllowTelemetry", 1, 0),
    OptionalProbe(L"Reveal Password"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\CredUI", L"DisablePasswordReveal", 0, 1),
    Probe(L"Microsoft Cortana"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search", L"AllowCortana", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search", L"CortanaEnabled", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\PolicyManager\\default\\Experience\\AllowCortana", L"value", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\PolicyManager\\current\\device\\Experience", L"AllowCortana", 1, 0),
    Probe(L"Steps Recorder"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AppCompat", L"DisableUAR", 0, 1),
    Probe(L"Windows Media DRM"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\WMDRM", L"DisableOnline", 0, 1),
    Probe(L"HandWriting Data Sharing"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\TabletPC", L"PreventHandwritingDataSharing", 0, 1),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\HandwritingErrorReports", L"PreventHandwritingErrorReports", 0, 1),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\InputPersonalization", L"RestrictImplicitInkCollection", 0, 1),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\InputPersonalization", L"RestrictImplicitTextCollection", 0, 1),
    Probe(L"Application Can Access Telemetry Inventory"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AppCompat", L"DisableInventory", 0, 1),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AppCompat", L"AITEnable", 1, 0),
    OptionalProbe(L"LockScreen Camera"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Personalization", L"NoLockScreenCamera", 0, 1),
    Probe(L"Microsoft Advertisement Identifier"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo", L"Enabled", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo", L"Enabled", 1, 0),
      // The policy ("Turn off the advertising ID"), which Windows pairs with the setting above.
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\AdvertisingInfo", L"DisabledByGroupPolicy", 0, 1),
    Probe(L"Taskbar Search on Web"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search", L"DisableWebSearch", 0, 1),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search", L"ConnectedSearchUseWeb", 1, 0),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Explorer", L"DisableSearchBoxSuggestions", 0, 1),
    Probe(L"Biometrics Features"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Biometrics", L"Enabled", 1, 0),
    Probe(L"Location Sensors"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\LocationAndSensors", L"DisableLocation", 0, 1),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\LocationAndSensors", L"DisableLocationScripting", 0, 1),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\LocationAndSensors", L"DisableSensors", 0, 1),
    Probe(L"Windows Update Delivery Optimization"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization", L"DODownloadMode", 1, 0),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization", L"SystemSettingsDownloadMode", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeliveryOptimization", L"SystemSettingsDownloadMode", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeliveryOptimization\\Config", L"DODownloadMode", 1, 0),
    OptionalProbe(L"Defer Windows Upgrades"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsUpdate", L"DeferUpgrade", 0, 1),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsUpdate\\UX\\Settings", L"DeferUpgrade", 0, 1),
    OptionalProbe(L"Microsoft OneDrive"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\OneDrive", L"DisableFileSyncNGSC", 0, 1),
    // App permissions: the DeviceAccess store serves builds before Windows 10 version 1903, the
    // ConsentStore (named by capability) those since. "Loose Coupling" keeps the old store only:
    // its capability has no documented name.
    Probe(L"Application Can Access To Radio"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{A8804298-2D5F-42E3-9531-9C8C39EB29CE}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\radios", L"Value", L"Allow", L"Deny"),
    Probe(L"Application Can Access To Emails"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{9231CB4C-BF57-4AF3-8C55-FDA7BFCC04C5}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\email", L"Value", L"Allow", L"Deny"),
    Probe(L"Application Can Access To Call History"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{8BC668CF-7728-45BD-93F8-CF2B3B41D7AB}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\phoneCallHistory", L"Value", L"Allow", L"Deny"),
    Probe(L"Application Can Access To Account Information"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{C1D23ACC-752B-43E5-8448-8D0E519CD6D6}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\userAccountInformation", L"Value", L"Allow", L"Deny"),
    Probe(L"Loose Coupling, Synchronization Between Devices"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\LooselyCoupled", L"value", L"Allow", L"Deny"),
    Probe(L"Applications can access to the Calendar"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{D89823BA-7180-4B81-B50C-7E471E6121A3}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\appointments", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to the Camera"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{E5323777-F976-4f5b-9B55-B94699C46E44}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\webcam", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to the Location"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{BFA794E4-F964-4FDB-90F6-51056BFE4B44}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\location", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to the Microphone"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{2EEF81BE-33FA-4800-9670-1CD474972C3F}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\microphone", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to messages"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{992AFA70-6F47-4148-B3E9-3003349C1548}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\chat", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to notifications"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{52079E78-A92B-413F-B213-E8FE35712E72}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\userNotificationListener", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to contacts"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{7D7E8402-7C54-4821-A34E-AEEFD62DED93}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\contacts", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to tasks"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{E390DF20-07DF-446D-B962-F5C953062741}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\userDataTasks", L"Value", L"Allow", L"Deny"),
    Probe(L"Applications can access to diagnostics"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeviceAccess\\Global\\{2297E4E2-5DBE-466D-A12B-0F8286F0D9CA}", L"value", L"Allow", L"Deny"),
      String(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\appDiagnostics", L"Value", L"Allow", L"Deny"),
    Probe(L"User Behavior Learning"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Personalization\\Settings", L"AcceptedPrivacyPolicy", 1, 0),
    Probe(L"Contact Sharing"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\InputPersonalization\\TrainedDataStore", L"HarvestContacts", 1, 0),
    Probe(L"TIPC"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Input\\TIPC", L"Enabled", 1, 0),
    OptionalProbe(L"Desktop Notification"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PushNotifications", L"ToastEnabled", 1, 0),
    Probe(L"Microsoft Feedback"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Siuf\\Rules", L"NumberOfSIUFInPeriod", 1, 0),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Siuf\\Rules", L"PeriodInNanoSeconds", 1, 0),
      // The policy ("Do not show feedback notifications") beside the Settings values above.
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", L"DoNotShowFeedbackNotifications", 0, 1),
    Probe(L"Bing Search"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search", L"BingSearchEnabled", 1, 0),
    Probe(L"Network Location Probing"),
      Dword(LM, L"\\SYSTEM\\CurrentControlSet\\Services\\NlaSvc\\Parameters\\Internet", L"EnableActiveProbing", 1, 0),
    Probe(L"Media Player Statistics"),
      Dword(CU, L"\\Software\\Microsoft\\MediaPlayer\\Preferences", L"UsageTracking", 1, 0),
    OptionalProbe(L"Microsoft Smartscreen"),
      String(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer", L"SmartScreenEnabled", L"RequireAdmin", L"Off"),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\AppHost", L"EnableWebContentEvaluation", 1, 0),
    Probe(L"Consumer Experience Improvement Program"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\SQMClient\\Windows", L"CEIPEnable", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\SQMClient\\Windows", L"CEIPEnable", 1, 0),
    Probe(L"Office v15 Telemetry"),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\office\\15.0\\osm", L"enablelogging", 1, 0),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\office\\15.0\\osm", L"enablefileobfuscation", 0, 1),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\office\\15.0\\osm", L"enableupload", 1, 0),
    Probe(L"Office v16 Telemetry"),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\office\\16.0\\osm", L"enablelogging", 1, 0),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\office\\16.0\\osm", L"enablefileobfuscation", 0, 1),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\office\\16.0\\osm", L"enableupload", 1, 0),
    Probe(L"Let Windows track app launched to improve Start and search"),
      Dword(CU, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", L"Start_TrackProgs", 1, 0),
    Probe(L"Show suggested content in the Settings app"),
      Dword(CU, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager", L"SubscribedContent-338393Enabled", 1, 0),
    Probe(L"Let Windows install application silently"),
      Dword(CU, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager", L"SilentInstalledAppsEnabled", 1, 0),
      Dword(CU, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\ContentDeliveryManager", L"ContentDeliveryAllowed", 1, 0),
    // Windows 11. Each value and its data is the policy template's (enabled or disabled state),
    // never read from the value's name.
    PolicyProbe(L"Windows Recall Snapshots"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI", L"DisableAIDataAnalysis", 0, 1),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI", L"DisableAIDataAnalysis", 0, 1),
    PolicyProbe(L"Windows Recall"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsAI", L"AllowRecallEnablement", 1, 0),
    PolicyProbe(L"Windows Copilot"),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsCopilot", L"TurnOffWindowsCopilot", 0, 1),
    PolicyProbe(L"Activity History"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\System", L"EnableActivityFeed", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\System", L"PublishUserActivities", 1, 0),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\System", L"UploadUserActivities", 1, 0),
    PolicyProbe(L"Tailored Experiences"),
      Dword(CU, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\CloudContent", L"DisableTailoredExperiencesWithDiagnosticData", 0, 1),
    PolicyProbe(L"Online Speech Recognition"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\InputPersonalization", L"AllowInputPersonalization", 1, 0),
      Dword(CU, L"\\SOFTWARE\\Microsoft\\Speech_OneCore\\Settings\\OnlineSpeechPrivacy", L"HasAccepted", 1, 0),
    PolicyProbe(L"Online Tips"),
      Dword(LM, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", L"AllowOnlineTips", 1, 0),
    PolicyProbe(L"Windows Widgets"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Dsh", L"AllowNewsAndInterests", 1, 0),
    PolicyProbe(L"Search Highlights"),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search", L"EnableDynamicContentInWSB", 1, 0),
    PolicyProbe(L"Find My Device", true),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\FindMyDevice", L"AllowFindMyDevice", 1, 0),
    // 1 is "RequiredData": what Unfix writes, never more than Edge needs to work.
    PolicyProbe(L"Microsoft Edge Diagnostic Data", true),
      Dword(LM, L"\\SOFTWARE\\Policies\\Microsoft\\Edge", L"DiagnosticData", 1, 0),
};
// clang-format on

std::unique_ptr<TRegistryPatch> MakePatch(IRegistry& registry, const TRuleRow& row) {
  std::unique_ptr<TRegistryPatch> patch;
  if (row.IsString) {
    auto text = std::make_unique<TRegistryPatchString>(registry, row.Hive);
    text->SetDefaultValue(std::wstring(row.DefaultText));
    text->SetPatchedValue(std::wstring(row.PatchedText));
    patch = std::move(text);
  } else {
    auto number = std::make_unique<TRegistryPatchInteger>(registry, row.Hive);
    number->SetDefaultValue(row.DefaultNumber);
    number->SetPatchedValue(row.PatchedNumber);
    patch = std::move(number);
  }
  patch->SetKeyPath(std::wstring(row.KeyPath));
  patch->SetValueName(std::wstring(row.ValueName));
  return patch;
}

}  // namespace

void LoadRegistryRules(TRegistryPatcherList& list, IRegistry& registry, bool createKey) {
  list.clear();
  for (const TRuleRow& row : kRegistryRules) {
    if (row.IsProbe) {
      list.push_back(
          std::make_unique<TRegistryPatcher>(_(row.Name), createKey && row.ListingWritesDefault));
      // Where a listing would write the defaults, a policy it leaves absent is still shown.
      list.back()->SetListedWhenAbsent(createKey && !row.ListingWritesDefault);
      if (row.Optional) list.back()->SetData(kOptionalData);
    } else {
      list.back()->Add(MakePatch(registry, row));
    }
  }
}

std::vector<std::wstring_view> RegistryRuleNames() {
  std::vector<std::wstring_view> names;
  for (const TRuleRow& row : kRegistryRules) {
    if (row.IsProbe) names.push_back(row.Name);
  }
  return names;
}

void LoadRegistryRules() {
  IPlatform& platform = CurrentPlatform();
  const bool createKey = platform.IsWindows10OrGreater();
  if (!RegistryPatcherList) RegistryPatcherList = std::make_unique<TRegistryPatcherList>();
  LoadRegistryRules(*RegistryPatcherList, platform.Registry(), createKey);
}

namespace {

// Folder paths and task names are used as they stand: they are the scheduler's own names, not
// texts for the user.
struct TTaskFolderRule {
  std::wstring_view Path;
  std::vector<std::wstring_view> Names;
};

// clang-format off
const TTaskFolderRule kTaskFolderRules[] = {
    {L"\\Microsoft\\Windows\\Customer Experience Improvement Program",
     {L"Consolidator", L"KernelCeipTask", L"UsbCeip", L"BthSQM"}},
    {L"\\Microsoft\\Windows\\Application Experience",
     {L"AitAgent", L"ProgramDataUpdater", L"StartupAppTask", L"Microsoft Compatibility Appraiser"}},
    {L"\\Microsoft\\Windows\\DiskDiagnostic",
     {L"Microsoft-Windows-DiskDiagnosticDataCollector", L"Microsoft-Windows-DiskDiagnosticResolver"}},
    // Matches only the task of exactly this user.
    {L"\\WPD",
     {L"SqmUpload_S-1-5-21-324463361-4016055161-2943779436-1000"}},
    {L"\\Microsoft\\Windows\\Media Center",
     {L"ActivateWindowsSearch", L"ConfigureInternetTimeService", L"DispatchRecoveryTasks",
      L"ehDRMInit", L"InstallPlayReady", L"mcupdate", L"MediaCenterRecoveryTask",
      L"ObjectStoreRecoveryTask", L"OCURActivate", L"OCURDiscovery", L"PBDADiscovery",
      L"PBDADiscoveryW1", L"PBDADiscoveryW2", L"PvrRecoveryTask", L"PvrScheduleTask",
      L"RegisterSearch", L"ReindexSearchRoot", L"SqlLiteRecoveryTask", L"UpdateRecordPath"}},
    {L"\\Microsoft\\Office",
     {L"Office ClickToRun Service Monitor", L"OfficeTelemetryAgentFallBack2016",
      L"OfficeTelemetryAgentLogOn2016"}},
    {L"\\Microsoft\\Office\\OfficeTelemetry",
     {L"AgentFallBack2016", L"OfficeTelemetryAgentLogOn2016"}},
    {L"\\Microsoft\\Windows\\Power Efficiency Diagnostics",
     {L"AnalyzeSystem"}},
    {L"\\Microsoft\\Windows\\Shell",
     {L"FamilySafetyMonitor", L"FamilySafetyRefresh"}},
    {L"\\Microsoft\\Windows\\Autochk",
     {L"Proxy"}},
    {L"\\Microsoft\\Windows\\Maintenance",
     {L"WinSAT"}},
};
// clang-format on

constexpr std::wstring_view kServiceRules[] = {
    L"DcpSvc",        L"DiagTrack", L"fsvc",   L"SensrSvc",
    L"SensorService", L"bthserv",   L"WerSvc", L"dmwappushservice",
};

}  // namespace

void LoadTaskSchedulerRules(TTaskSchedulerPatcherList& list, ITaskScheduler& scheduler) {
  list.clear();
  for (const TTaskFolderRule& rule : kTaskFolderRules) {
    auto folder = std::make_unique<TTaskSchedulerPatcher>(scheduler, std::wstring(rule.Path));
    for (const std::wstring_view name : rule.Names) folder->Add(std::wstring(name));
    list.push_back(std::move(folder));
  }
}

void LoadTaskSchedulerRules() {
  if (!TaskSchedulerPatcherList) {
    TaskSchedulerPatcherList = std::make_unique<TTaskSchedulerPatcherList>();
  }
  LoadTaskSchedulerRules(*TaskSchedulerPatcherList, CurrentPlatform().TaskScheduler());
}

void LoadServicesRules(TServicesPatcher& patcher) {
  patcher.Clear();
  for (const std::wstring_view name : kServiceRules) patcher.Add(std::wstring(name));
}

void LoadServicesRules() {
  if (!ServicesPatcher)
    ServicesPatcher = std::make_unique<TServicesPatcher>(CurrentPlatform().Services());
  LoadServicesRules(*ServicesPatcher);
}

void CreateRules() {
  IPlatform& platform = CurrentPlatform();
  RegistryPatcherList = std::make_unique<TRegistryPatcherList>();
  TaskSchedulerPatcherList = std::make_unique<TTaskSchedulerPatcherList>();
  ServicesPatcher = std::make_unique<TServicesPatcher>(platform.Services());
  LoadRegistryRules();
  LoadTaskSchedulerRules();
  LoadServicesRules();
}

void FreeRules() {
  // Taken out of the global first, so nothing can reach an object while it is being freed.
  std::unique_ptr<TRegistryPatcherList>(RegistryPatcherList.release()).reset();
  std::unique_ptr<TTaskSchedulerPatcherList>(TaskSchedulerPatcherList.release()).reset();
  std::unique_ptr<TServicesPatcher>(ServicesPatcher.release()).reset();
}

bool UntRules::IsWindows10OrGreater() { return CurrentPlatform().IsWindows10OrGreater(); }
