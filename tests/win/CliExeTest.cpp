// The real stillmark-cli.exe in the suite's prefix: its output parsed, the registry and the
// services read back apart from the program, and the Win32 half of its host.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/JsonReader.h"
#include "cli/CliCatalogue.h"
#include "cli/win32/Win32CliHost.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32JournalStore.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32ProgramFiles.h"
#include "platform/win32/Win32UserProfiles.h"
#include "probes/KeepSettings.h"

namespace {

// The build's path of the executable, as the Z: drive shows it to Wine.
std::wstring CliExe() {
  std::wstring path = L"Z:" + FromUtf8(STILLMARK_CLI_EXE);
  for (auto& c : path) c = c == L'/' ? L'\\' : c;
  return path;
}

// A name of its own for every file: a console host that Wine starts for a child may still hold
// the last child's output files for a moment.
std::wstring TempPath(const wchar_t* name) {
  static int counter = 0;
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(counter++);
}

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TRun {
  DWORD Exit = 99;
  std::string Out;
  std::string Err;
};

TKernelHandle InheritableFile(const std::wstring& path, DWORD disposition = CREATE_ALWAYS) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return TKernelHandle(FileHandleOrNull(CreateFileW(
      path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
      disposition, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// Runs the program with its standard output and error in files, as a script's redirection does;
// standard output goes to outTarget instead when one is given (and is then not read back).
TRun RunProgram(const std::wstring& exe, const std::vector<std::wstring>& args,
                const std::wstring& outTarget = {}) {
  const std::wstring outPath = outTarget.empty() ? TempPath(L"cli-out") : outTarget;
  const std::wstring errPath = TempPath(L"cli-err");
  TRun run;
  {
    // A device given as the target is opened as it is, not made anew.
    TKernelHandle out = InheritableFile(outPath, outTarget.empty() ? CREATE_ALWAYS : OPEN_EXISTING);
    TKernelHandle err = InheritableFile(errPath);
    if (!out || !err) {
      ADD_FAILURE() << "CreateFileW failed with " << GetLastError();
      return run;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    std::wstring commandLine = L"\"" + exe + L"\"";
    for (const auto& arg : args) commandLine += L" \"" + arg + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
      ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
      return run;
    }
    TKernelHandle processHandle(process.hProcess);
    TKernelHandle threadHandle(process.hThread);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &run.Exit);
  }
  if (outTarget.empty()) {
    run.Out = ReadFileBytes(outPath);
    DeleteFileW(outPath.c_str());
  }
  run.Err = ReadFileBytes(errPath);
  DeleteFileW(errPath.c_str());
  return run;
}

TRun Cli(const std::vector<std::wstring>& args) { return RunProgram(CliExe(), args); }

constexpr wchar_t kTelemetryKey[] = L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection";
constexpr wchar_t kSearchKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Search";

void PutDword(const wchar_t* path, REGSAM view, const wchar_t* name, DWORD value) {
  TKeyHandle key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                            key.Put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof(value)),
            ERROR_SUCCESS);
}

std::optional<DWORD> GetDword(const wchar_t* path, REGSAM view, const wchar_t* name) {
  TKeyHandle key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | view, key.Put()) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
  if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

// Sets the key's access list from SDDL: "D:P(A;;KR;;;WD)" lets everyone read and nobody write.
void SetKeyAccess(const wchar_t* path, const wchar_t* sddl) {
  TKeyHandle key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, WRITE_DAC | KEY_WOW64_64KEY, key.Put()),
            ERROR_SUCCESS);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  EXPECT_EQ(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
  LocalFree(descriptor);
}

TJson Json(const TRun& run) {
  std::string error;
  auto json = ParseJson(run.Out, &error);
  EXPECT_TRUE(json) << error << "\n" << run.Out.substr(0, 400);
  return json ? *json : TJson{TJson::TObject{}};
}

std::map<std::string, TJson> ById(const TJson& array) {
  std::map<std::string, TJson> byId;
  for (const auto& entry : array.Array()) byId[entry["id"].String()] = entry;
  return byId;
}

// One stored value, read with the registry functions apart from the program; empty when the key
// or the value is missing.
std::optional<std::wstring> Stored(const TRegistryPatch& patch, REGSAM view) {
  TKeyHandle key;
  const std::wstring path = patch.RelativeKeyPath();
  HKEY root = patch.Hive() == rhLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = 0;
  BYTE data[512];
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key.Get(), patch.ValueName().c_str(), nullptr, &type, data, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (type == REG_DWORD) return std::to_wstring(*reinterpret_cast<const DWORD*>(data));
  return std::wstring(reinterpret_cast<const wchar_t*>(data));
}

std::wstring Expected(const TRegistryPatch& patch, bool patched) {
  if (const auto* number = dynamic_cast<const TRegistryPatchInteger*>(&patch)) {
    return std::to_wstring(
        static_cast<DWORD>(patched ? number->PatchedValue() : number->DefaultValue()));
  }
  const auto& text = dynamic_cast<const TRegistryPatchString&>(patch);
  return patched ? text.PatchedValue() : text.DefaultValue();
}

class CliExeTest : public ::testing::Test {
 protected:
  TWin32Platform FPlatform;
  TCliCatalogue FCatalogue{FPlatform, false};
  TScHandle FManager{OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)};
  std::vector<std::wstring> FCreated;

  void SetUp() override {
    ASSERT_TRUE(FManager) << GetLastError();
    // Every test starts from the registry values switched on, whatever ran before.
    const TRun reset = Cli({L"unfix", L"--all"});
    ASSERT_EQ(reset.Exit, 0u) << reset.Err;
    // Two of the catalogue's services, to show installed ones: one on, one switched off.
    InstallService(L"DiagTrack", SERVICE_DEMAND_START);
    InstallService(L"dmwappushservice", SERVICE_DISABLED);
  }

  void TearDown() override {
    for (const auto& name : FCreated) {
      TScHandle service(OpenServiceW(FManager.Get(), name.c_str(), DELETE));
      if (service) DeleteService(service.Get());
    }
  }

  void InstallService(const wchar_t* name, DWORD startType) {
    TScHandle service(CreateServiceW(FManager.Get(), name, name, SERVICE_ALL_ACCESS,
                                     SERVICE_WIN32_OWN_PROCESS, startType, SERVICE_ERROR_IGNORE,
                                     L"C:\\windows\\system32\\cmd.exe", nullptr, nullptr, nullptr,
                                     nullptr, nullptr));
    if (!service && GetLastError() == ERROR_SERVICE_EXISTS) {
      service.Reset(OpenServiceW(FManager.Get(), name, SERVICE_ALL_ACCESS));
      ASSERT_TRUE(ChangeServiceConfigW(service.Get(), SERVICE_NO_CHANGE, startType,
                                       SERVICE_NO_CHANGE, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr));
    }
    ASSERT_TRUE(service) << "CreateServiceW failed with " << GetLastError();
    FCreated.push_back(name);
  }

  DWORD StartType(const wchar_t* name) {
    TScHandle service(OpenServiceW(FManager.Get(), name, SERVICE_QUERY_CONFIG));
    DWORD size = 0;
    QueryServiceConfigW(service.Get(), nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service.Get(), config, size, &size)) return 99;
    return config->dwStartType;
  }

  // Every value of the registry probes, in both views, read apart from the program.
  std::map<std::wstring, std::optional<std::wstring>> Snapshot() {
    std::map<std::wstring, std::optional<std::wstring>> values;
    for (const auto& probe : FCatalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      for (const auto& patch : probe.Registry->Patchs()) {
        values[patch->DisplayPath() + L" 32"] = Stored(*patch, KEY_WOW64_32KEY);
        values[patch->DisplayPath() + L" 64"] = Stored(*patch, KEY_WOW64_64KEY);
      }
    }
    return values;
  }

  // Checks each registry probe's values in both views against the state it should be in.
  void ExpectRegistry(bool patchedUnlessOptional) {
    for (const auto& probe : FCatalogue.Probes()) {
      if (probe.Kind != TProbeKind::Registry) continue;
      const bool patched = patchedUnlessOptional && !probe.Optional;
      for (const auto& patch : probe.Registry->Patchs()) {
        for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
          const auto stored = Stored(*patch, view);
          // An absent value is at the system's default: switched on.
          if (!patched && !stored) continue;
          EXPECT_EQ(stored, Expected(*patch, patched))
              << probe.Id << " " << ToUtf8(patch->DisplayPath()) << " view " << view;
        }
      }
    }
  }
};

TEST_F(CliExeTest, ListReportsEveryProbeWithTheStateOfThePrefix) {
  const TRun run = Cli({L"list", L"--json"});
  ASSERT_EQ(run.Exit, 0u) << run.Err;
  const TJson json = Json(run);
  std::map<std::string, int> kinds;
  for (const auto& probe : json["probes"].Array()) ++kinds[probe["kind"].String()];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"registry", 61}, {"task", 40}, {"service", 8}}));

  auto byId = ById(json["probes"]);
  for (const auto& [id, probe] : byId) {
    const std::string& kind = probe["kind"].String();
    if (kind == "registry") {
      // Every value rolled back or absent, which is the system's default.
      EXPECT_EQ(probe["state"].String(), "unpatched") << id;
    } else if (kind == "task") {
      EXPECT_EQ(probe["state"].String(), "not-installed") << id << ": Wine's scheduler lists none";
    }
  }
  EXPECT_EQ(byId["service/DiagTrack"]["state"].String(), "unpatched");
  EXPECT_TRUE(byId["service/DiagTrack"]["enabled"].Bool());
  EXPECT_EQ(byId["service/dmwappushservice"]["state"].String(), "patched");
  EXPECT_FALSE(byId["service/dmwappushservice"]["enabled"].Bool());
  ExpectRegistry(false);
}

TEST_F(CliExeTest, FixAllPatchesWhatIsNotOptionalAndUnfixAllRestoresIt) {
  const TRun fixed = Cli({L"fix", L"--all", L"--json"});
  ASSERT_EQ(fixed.Exit, 0u) << fixed.Err;
  const TJson summary = Json(fixed)["summary"];
  EXPECT_EQ(summary["changed"].Number(), 51 + 1);
  EXPECT_EQ(summary["left-alone"].Number(), 10);
  EXPECT_EQ(summary["failed"].Number(), 0);

  const TRun listed = Cli({L"list", L"--json"});
  ASSERT_EQ(listed.Exit, 0u) << listed.Err;
  const TJson probes = Json(listed)["probes"];
  for (const auto& probe : probes.Array()) {
    if (probe["state"].String() == "not-installed") continue;
    EXPECT_EQ(probe["state"].String(), probe["optional"].Bool() ? "unpatched" : "patched")
        << probe["id"].String();
  }
  ExpectRegistry(true);
  // Named, what the catalogue's corrections must leave behind: obfuscated Office file names and
  // every app permission denied where today's Windows reads it.
  size_t consentValues = 0;
  for (const auto& probe : FCatalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry) continue;
    for (const auto& patch : probe.Registry->Patchs()) {
      if (patch->ValueName() == L"enablefileobfuscation") {
        EXPECT_EQ(Stored(*patch, KEY_WOW64_64KEY), L"1") << probe.Id;
      }
      if (patch->KeyPath().find(L"\\ConsentStore\\") != std::wstring::npos) {
        EXPECT_EQ(Stored(*patch, KEY_WOW64_64KEY), L"Deny") << probe.Id;
        ++consentValues;
      }
    }
  }
  EXPECT_EQ(consentValues, 13u);
  EXPECT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_DISABLED));

  const TRun unfixed = Cli({L"unfix", L"--all"});
  ASSERT_EQ(unfixed.Exit, 0u) << unfixed.Err;
  EXPECT_NE(unfixed.Out.find("unfix: 53 changed"), std::string::npos) << unfixed.Out;
  ExpectRegistry(false);
  EXPECT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_AUTO_START));
  EXPECT_EQ(StartType(L"dmwappushservice"), static_cast<DWORD>(SERVICE_AUTO_START));
}

TEST_F(CliExeTest, ExplainShowsBothValuesOfTelemetryInBothViewsAndNamesUnknownIdentifiers) {
  const TRun run = Cli({L"explain", L"registry/telemetry"});
  ASSERT_EQ(run.Exit, 0u) << run.Err;
  EXPECT_NE(run.Out.find("DataCollection\\AllowTelemetry (REG_DWORD): default 1, patched 0"),
            std::string::npos)
      << run.Out;
  size_t views = 0;
  for (size_t at = run.Out.find("-bit view: "); at != std::string::npos;
       at = run.Out.find("-bit view: ", at + 1)) {
    ++views;
  }
  EXPECT_EQ(views, 4u) << "two values, each in both views";

  const TRun unknown = Cli({L"explain", L"registry/nothing-like-this"});
  EXPECT_EQ(unknown.Exit, 2u);
  EXPECT_NE(unknown.Err.find("'registry/nothing-like-this'"), std::string::npos) << unknown.Err;
}

TEST_F(CliExeTest, DryRunChangesNothing) {
  const auto before = Snapshot();
  const TRun run = Cli({L"fix", L"--all", L"--dry-run", L"--json"});
  ASSERT_EQ(run.Exit, 0u) << run.Err;
  EXPECT_EQ(Json(run)["summary"]["would-change"].Number(), 51 + 1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_DEMAND_START));
}

TEST_F(CliExeTest, UsageErrorsExitWithTwoAndNameTheArgument) {
  const struct {
    std::vector<std::wstring> Args;
    const char* Named;
  } cases[] = {
      {{L"fix", L"registry/telemetry", L"registry/no-such-probe"}, "'registry/no-such-probe'"},
      {{L"unfix", L"--everything"}, "'--everything'"},
      {{L"reboot"}, "'reboot'"},
  };
  const auto before = Snapshot();
  for (const auto& c : cases) {
    const TRun run = Cli(c.Args);
    EXPECT_EQ(run.Exit, 2u) << c.Named;
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << run.Err;
  }
  EXPECT_EQ(Snapshot(), before);
  const TRun help = Cli({L"--help"});
  EXPECT_EQ(help.Exit, 0u);
  EXPECT_NE(help.Out.find("service/dmwappushservice"), std::string::npos);
}

TEST_F(CliExeTest, UserBySidWritesThatAccountsHiveAndAMalformedSidIsRefused) {
  // Wine's one account, whose hive under HKEY_USERS is HKEY_CURRENT_USER.
  const std::wstring sid = L"S-1-5-21-0-0-0-1000";
  ASSERT_EQ(Win32ProcessUserSid(), sid);
  ASSERT_EQ(FPlatform.SessionUsers().Process, sid);

  const auto before = Snapshot();
  for (const auto& bad : {L"S-1-5-21-0-0-0-x", L"..\\S-1-5-18", L"S-1-5-21-0-0-0-01000"}) {
    const TRun refused = Cli({L"fix", L"--user", bad, L"--all"});
    EXPECT_EQ(refused.Exit, 2u) << ToUtf8(bad);
    EXPECT_NE(refused.Err.find("is not a SID"), std::string::npos) << refused.Err;
  }
  const TRun unloaded = Cli({L"fix", L"--user", L"S-1-5-21-1-2-3-1001", L"--all"});
  EXPECT_EQ(unloaded.Exit, 1u);
  EXPECT_NE(unloaded.Err.find("is not loaded"), std::string::npos) << unloaded.Err;
  EXPECT_EQ(Snapshot(), before);

  const TRun fixed = Cli({L"fix", L"--user", sid, L"--all"});
  ASSERT_EQ(fixed.Exit, 0u) << fixed.Err;
  size_t perUser = 0;
  for (const auto& probe : FCatalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry || probe.Optional) continue;
    for (const auto& patch : probe.Registry->Patchs()) {
      if (patch->Hive() != rhCurrentUser) continue;
      TKeyHandle key;
      const std::wstring path = sid + L"\\" + patch->RelativeKeyPath();
      ASSERT_EQ(
          RegOpenKeyExW(HKEY_USERS, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.Put()),
          ERROR_SUCCESS)
          << ToUtf8(path);
      EXPECT_EQ(Stored(*patch, KEY_WOW64_64KEY), Expected(*patch, true)) << probe.Id;
      ++perUser;
    }
  }
  EXPECT_GT(perUser, 10u);
  // Wine's own reg.exe, another process, sees it in HKEY_CURRENT_USER.
  const TRun query = RunProgram(L"C:\\windows\\system32\\reg.exe",
                                {L"query", L"HKCU\\SOFTWARE\\Microsoft\\InputPersonalization",
                                 L"/v", L"RestrictImplicitInkCollection"});
  EXPECT_EQ(query.Exit, 0u) << query.Err;
  std::string text = query.Out;
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());  // UTF-16 or ANSI
  EXPECT_NE(text.find("RestrictImplicitInkCollection"), std::string::npos) << text;
  EXPECT_NE(text.find("0x1"), std::string::npos) << text;
}

// The keys directly under HKEY_USERS whose name begins with text.
std::vector<std::wstring> UsersKeysBeginning(const std::wstring& text) {
  std::vector<std::wstring> found;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD size = 256;
    if (RegEnumKeyExW(HKEY_USERS, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return found;
    }
    if (std::wstring(name, size).rfind(text, 0) == 0) found.emplace_back(name, size);
  }
}

// Wine has one account, signed in, and lists no default profile: --user all writes that account's
// hive and says the default profile was not reached. With a default profile planted (its folder
// and a hive file saved by the system), the hive is loaded for the run and unloaded after it.
TEST_F(CliExeTest, UserAllWritesTheSignedInAccountAndLoadsAndUnloadsTheDefaultProfile) {
  const std::wstring sid = L"S-1-5-21-0-0-0-1000";
  const TRun fixed = Cli({L"fix", L"--all", L"--user", L"all"});
  EXPECT_EQ(fixed.Exit, 1u) << fixed.Err;
  EXPECT_NE(fixed.Out.find("Per-user values of "), std::string::npos) << fixed.Out;
  EXPECT_NE(fixed.Out.find("(" + ToUtf8(sid) + "):"), std::string::npos) << fixed.Out;
  EXPECT_NE(fixed.Err.find("the default profile were not reached: the machine lists no default "
                           "profile"),
            std::string::npos)
      << fixed.Err;
  ExpectRegistry(true);
  EXPECT_TRUE(UsersKeysBeginning(L"Stillmark-").empty());

  // A default profile below Wine's profiles folder (C:\users), and a hive file the system itself
  // wrote.
  const wchar_t* list = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  TKeyHandle profiles;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, list, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, profiles.Put()),
      ERROR_SUCCESS);
  const std::wstring folder = L"%SystemDrive%\\users\\StillmarkDefault";
  ASSERT_EQ(RegSetValueExW(profiles.Get(), L"Default", 0, REG_EXPAND_SZ,
                           reinterpret_cast<const BYTE*>(folder.c_str()),
                           DWORD((folder.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  CreateDirectoryW(L"C:\\users\\StillmarkDefault", nullptr);
  const wchar_t* hiveFile = L"C:\\users\\StillmarkDefault\\NTUSER.DAT";
  DeleteFileW(hiveFile);
  {
    TKeyHandle empty;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\StillmarkEmptyHive", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, empty.Put(), nullptr),
              ERROR_SUCCESS);
    EnableHivePrivileges();
    ASSERT_EQ(RegSaveKeyW(empty.Get(), hiveFile, nullptr), ERROR_SUCCESS);
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, L"SOFTWARE\\StillmarkEmptyHive");

  const TRun all = Cli({L"fix", L"--all", L"--user", L"all", L"--json"});
  RegDeleteValueW(profiles.Get(), L"Default");
  EXPECT_EQ(all.Exit, 0u) << all.Err;
  std::string error;
  const auto json = ParseJson(all.Out, &error);
  ASSERT_TRUE(json) << error << all.Out;
  ASSERT_EQ((*json)["users"].Array().size(), 2u) << all.Out;
  const TJson& account = (*json)["users"].Array()[0];
  EXPECT_EQ(account["sid"].String(), ToUtf8(sid));
  EXPECT_EQ(account["hive"].String(), "signed-in");
  const TJson& defaults = (*json)["users"].Array()[1];
  EXPECT_TRUE(defaults["sid"].IsNull());
  EXPECT_EQ(defaults["hive"].String(), "default-profile");
  EXPECT_FALSE(defaults.Has("error")) << all.Out;
  // Every per-user value was written into the loaded hive: the report counts them all as changed.
  EXPECT_GT(defaults["report"]["summary"]["changed"].Number(), 10) << all.Out;
  EXPECT_TRUE(UsersKeysBeginning(L"Stillmark-").empty());
  DeleteFileW(hiveFile);
  RemoveDirectoryW(L"C:\\users\\StillmarkDefault");
}

TEST_F(CliExeTest, AValueOfTheWrongTypeFailsItsProbeAloneAndIsNamed) {
  TKeyHandle key;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
                      0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, key.Put(), nullptr),
      ERROR_SUCCESS);
  const wchar_t text[] = L"1";
  ASSERT_EQ(RegSetValueExW(key.Get(), L"AllowTelemetry", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(text), sizeof(text)),
            ERROR_SUCCESS);

  const TRun run = Cli({L"fix", L"--all", L"--json"});
  EXPECT_EQ(run.Exit, 1u);
  EXPECT_NE(run.Err.find("registry/telemetry (Telemetry) failed"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("REG_SZ"), std::string::npos) << run.Err;
  const TJson json = Json(run);
  auto results = ById(json["results"]);
  EXPECT_EQ(results["registry/telemetry"]["outcome"].String(), "failed");
  EXPECT_EQ(json["summary"]["failed"].Number(), 1);
  EXPECT_EQ(json["summary"]["changed"].Number(), 50 + 1) << "every other probe was still fixed";
  EXPECT_EQ(GetDword(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\DataCollection",
                     KEY_WOW64_64KEY, L"AllowTelemetry"),
            0u)
      << "the probe's other value was still written";

  RegDeleteValueW(key.Get(), L"AllowTelemetry");
}

TEST_F(CliExeTest, ExportedRegFileIsTakenByRegImport) {
  const std::wstring file = TempPath(L"fleet") + L".reg";
  const TRun exported = Cli({L"export", L"--format", L"reg", L"--all", L"--output", file});
  ASSERT_EQ(exported.Exit, 0u) << exported.Err;
  const std::string bytes = ReadFileBytes(file);
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");

  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const TRun imported = RunProgram(std::wstring(system) + L"\\reg.exe", {L"import", file});
  EXPECT_EQ(imported.Exit, 0u) << imported.Err;
  DeleteFileW(file.c_str());
  ExpectRegistry(true);
}

// States found on real machines, planted with the registry functions: each gives its report and
// exit code, and the registry afterwards is what the report says.
TEST_F(CliExeTest, PlantedStatesGiveTheRightReportAndExitCode) {
  const auto outcomeOf = [](const TRun& run, const char* id) {
    const TJson report = Json(run);
    for (const auto& entry : report["results"].Array()) {
      if (entry["id"].String() == id) return entry;
    }
    ADD_FAILURE() << id << " not in the report";
    return TJson{TJson::TObject{}};
  };

  // A key everyone may read and nobody may write.
  PutDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry", 1);
  SetKeyAccess(kTelemetryKey, L"D:P(A;;KR;;;WD)");
  TRun run = Cli({L"fix", L"registry/telemetry", L"--json"});
  SetKeyAccess(kTelemetryKey, L"D:P(A;;KA;;;WD)");
  EXPECT_EQ(run.Exit, 1u) << run.Err;
  TJson result = outcomeOf(run, "registry/telemetry");
  EXPECT_EQ(result["outcome"].String(), "failed");
  EXPECT_NE(result["error"].String().find("Access is denied."), std::string::npos)
      << result["error"].String();
  EXPECT_EQ(GetDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry"), 1u);

  // Full telemetry: neither the default nor the patched value.
  PutDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry", 3);
  run = Cli({L"list", L"--json"});
  EXPECT_EQ(run.Exit, 0u) << run.Err;
  const TJson listed = Json(run);
  EXPECT_EQ(ById(listed["probes"])["registry/telemetry"]["state"].String(), "other");
  run = Cli({L"fix", L"--all", L"--dry-run", L"--json"});
  EXPECT_EQ(outcomeOf(run, "registry/telemetry")["outcome"].String(), "would-change")
      << "the fleet's detection sees it";
  run = Cli({L"fix", L"registry/telemetry", L"--json"});
  EXPECT_EQ(run.Exit, 0u) << run.Err;
  EXPECT_EQ(outcomeOf(run, "registry/telemetry")["outcome"].String(), "changed");
  EXPECT_EQ(GetDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry"), 0u);

  // The 64-bit view switched off, the 32-bit view (WOW6432Node) still on.
  PutDword(kSearchKey, KEY_WOW64_64KEY, L"CortanaEnabled", 0);
  PutDword(kSearchKey, KEY_WOW64_32KEY, L"CortanaEnabled", 1);
  run = Cli({L"fix", L"registry/microsoft-cortana", L"--json"});
  EXPECT_EQ(run.Exit, 0u) << run.Err;
  result = outcomeOf(run, "registry/microsoft-cortana");
  EXPECT_EQ(result["outcome"].String(), "changed");
  bool thirtyTwoWritten = false;
  for (const auto& write : result["writes"].Array()) {
    if (write["path"].String().find("Search\\CortanaEnabled") != std::string::npos) {
      EXPECT_EQ(write["view"].String(), "32-bit") << "the 64-bit view already held it";
      EXPECT_EQ(write["before"].Number(), 1);
      thirtyTwoWritten = true;
    }
  }
  EXPECT_TRUE(thirtyTwoWritten);
  EXPECT_EQ(GetDword(kSearchKey, KEY_WOW64_32KEY, L"CortanaEnabled"), 0u);
  EXPECT_EQ(GetDword(kSearchKey, KEY_WOW64_64KEY, L"CortanaEnabled"), 0u);
}

// Every value of the catalogue and whether its key exists, in both views.
std::map<std::wstring, std::wstring> FullExport(const TCliCatalogue& catalogue) {
  std::map<std::wstring, std::wstring> exported;
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry) continue;
    for (const auto& patch : probe.Registry->Patchs()) {
      for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        const std::wstring name =
            patch->DisplayPath() + (view == KEY_WOW64_32KEY ? L" 32" : L" 64");
        TKeyHandle key;
        const HKEY root = patch->Hive() == rhLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const bool keyExists = RegOpenKeyExW(root, patch->RelativeKeyPath().c_str(), 0,
                                             KEY_QUERY_VALUE | view, key.Put()) == ERROR_SUCCESS;
        exported[name] = !keyExists ? L"(no key)" : Stored(*patch, view).value_or(L"(absent)");
      }
    }
  }
  return exported;
}

// The value gone from both views, and its key too where nothing else lives in it: a machine
// that never had it.
void RemoveValueAndEmptyKey(const TRegistryPatch& patch) {
  const HKEY root = patch.Hive() == rhLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    TKeyHandle key;
    if (RegOpenKeyExW(root, patch.RelativeKeyPath().c_str(), 0, KEY_ALL_ACCESS | view, key.Put()) !=
        ERROR_SUCCESS) {
      continue;
    }
    RegDeleteValueW(key.Get(), patch.ValueName().c_str());
    DWORD subKeys = 0, values = 0;
    RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                     nullptr, nullptr, nullptr, nullptr);
    key.Reset();
    if (subKeys == 0 && values == 0)
      RegDeleteKeyExW(root, patch.RelativeKeyPath().c_str(), view, 0);
  }
}

TEST_F(CliExeTest, UnfixAllOnACleanMachineWritesNothing) {
  // Clean: no value of the catalogue set, and its keys gone where nothing else lives in them.
  for (const auto& probe : FCatalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry) continue;
    for (const auto& patch : probe.Registry->Patchs()) RemoveValueAndEmptyKey(*patch);
  }
  const auto before = FullExport(FCatalogue);
  const TRun run = Cli({L"unfix", L"--all", L"--json"});
  ASSERT_EQ(run.Exit, 0u) << run.Err;
  EXPECT_EQ(Json(run)["summary"]["valuesWritten"].Number(), 0);
  EXPECT_EQ(FullExport(FCatalogue), before);
  // list reads without creating either.
  ASSERT_EQ(Cli({L"list"}).Exit, 0u);
  EXPECT_EQ(FullExport(FCatalogue), before);
}

TEST_F(CliExeTest, AReportThatCannotBeWrittenExitsWithOne) {
  // A file system with no room: Linux's /dev/full, as Wine's Z: drive shows it.
  const TRun full = RunProgram(CliExe(), {L"list", L"--json"}, L"Z:\\dev\\full");
  EXPECT_EQ(full.Exit, 1u);
  EXPECT_NE(full.Err.find("the report could not be written to standard output"), std::string::npos)
      << full.Err;
}

TEST_F(CliExeTest, OutputFileIsReplacedWholeAndNothingIsLeftBeside) {
  const std::wstring file = TempPath(L"fleet-out") + L".reg";
  {
    TKernelHandle old = InheritableFile(file);
    ASSERT_TRUE(old);
  }
  const TRun exported = Cli({L"export", L"--format", L"reg", L"--all", L"--output", file});
  ASSERT_EQ(exported.Exit, 0u) << exported.Err;
  EXPECT_EQ(ReadFileBytes(file).substr(0, 2), "\xFF\xFE");
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = file + L".*.tmp";
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a temporary file was left beside the output";
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  DeleteFileW(file.c_str());
}

TEST(CliHostWin32, TokenElevation) {
  TKernelHandle token;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()));
  DWORD error = 0;
  // Every process runs elevated under Wine; the other answer is tested with the portable host.
  EXPECT_EQ(TokenIsElevated(token.Get(), error), std::optional<bool>(true));
  EXPECT_EQ(TokenIsElevated(nullptr, error), std::nullopt);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(CliExeTest, RestorePointFailureUnderWineIsToldWithItsReason) {
  // Wine's System Restore provider answers CreateRestorePoint with "not implemented".
  const TRun run = Cli({L"restore-point", L"--description", L"fleet \"run\" 100%"});
  EXPECT_EQ(run.Exit, 1u);
  EXPECT_NE(run.Err.find("the restore point was not created: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("CreateRestorePoint"), std::string::npos) << run.Err;
}

// Every key the catalogue touches and every key above it (short of the hive's top), in both views,
// with all their values; and the catalogue's service keys, where the start types live.
std::map<std::wstring, std::wstring> ExportWithParents(const TCliCatalogue& catalogue) {
  std::set<std::pair<TRegistryRoot, std::wstring>> keys;
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind == TProbeKind::Service) {
      keys.insert({TRegistryRoot::LocalMachine,
                   L"SYSTEM\\CurrentControlSet\\Services\\" + probe.ServiceName});
    }
    if (probe.Kind != TProbeKind::Registry) continue;
    for (const auto& patch : probe.Registry->Patchs()) {
      for (std::wstring at = patch->RelativeKeyPath(); at.find(L'\\') != std::wstring::npos;
           at = at.substr(0, at.rfind(L'\\'))) {
        keys.insert({patch->Root(), at});
      }
    }
  }
  std::map<std::wstring, std::wstring> out;
  for (const auto& [root, path] : keys) {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      const std::wstring name =
          RegRootName(root) + L"\\" + path + (view == KEY_WOW64_32KEY ? L" [32]" : L" [64]");
      TKeyHandle key;
      if (RegOpenKeyExW(
              root == TRegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
              path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) {
        out[name] = L"absent";
        continue;
      }
      out[name] = L"present";
      for (DWORD i = 0;; ++i) {
        std::vector<wchar_t> valueName(16384);
        std::vector<BYTE> data(65536);
        DWORD nameSize = static_cast<DWORD>(valueName.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValueW(key.Get(), i, valueName.data(), &nameSize, nullptr, &type, data.data(),
                          &dataSize) != ERROR_SUCCESS) {
          break;
        }
        std::wstring text = std::to_wstring(type) + L":";
        for (DWORD b = 0; b < dataSize; ++b) text += std::to_wstring(data[b]) + L",";
        out[name + L"\\" + std::wstring(valueName.data(), nameSize)] = text;
      }
    }
  }
  return out;
}

TEST_F(CliExeTest, UndoToOriginalGivesBackEveryCatalogueKeyValueForValue) {
  // A journal of its own: what the earlier tests changed is not this test's first state.
  const std::wstring journal = DefaultJournalFolder();
  const std::wstring aside = journal + L"-" + std::to_wstring(GetTickCount64());
  MoveFileExW(journal.c_str(), aside.c_str(), 0);
  // A value an administrator set on purpose, which neither default nor patched value is.
  PutDword(L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", KEY_WOW64_64KEY,
           L"AllowTelemetry", 7);
  const std::map<std::wstring, std::wstring> before = ExportWithParents(FCatalogue);

  for (const auto& args : std::vector<std::vector<std::wstring>>{
           {L"list"}, {L"fix", L"--all"}, {L"unfix", L"--all"}}) {
    const TRun run = Cli(args);
    EXPECT_EQ(run.Exit, 0u) << ToUtf8(args[0]) << ": " << run.Err;
  }
  ASSERT_NE(ExportWithParents(FCatalogue), before);
  const TRun undo = Cli({L"undo", L"--to-original"});
  EXPECT_EQ(undo.Exit, 0u) << undo.Err << undo.Out;

  const std::map<std::wstring, std::wstring> after = ExportWithParents(FCatalogue);
  for (const auto& [name, value] : before) {
    const auto found = after.find(name);
    EXPECT_EQ(found == after.end() ? L"(missing)" : found->second, value) << ToUtf8(name);
  }
  EXPECT_EQ(after, before);

  const TRun history = Cli({L"history", L"--json"});
  ASSERT_EQ(history.Exit, 0u) << history.Err;
  EXPECT_EQ(Json(history)["runs"].Array().size(), 3u) << history.Out;
}

// A journal folder of its own for a test: what the earlier tests changed is not its history.
void FreshJournalFolder() {
  const std::wstring journal = DefaultJournalFolder();
  const std::wstring aside = journal + L"-" + std::to_wstring(GetTickCount64());
  MoveFileExW(journal.c_str(), aside.c_str(), 0);
}

std::string JournalFile(const char* name) {
  return ReadFileBytes(DefaultJournalFolder() + L"\\" + FromUtf8(name));
}

// Another Stillmark process holds the journal for a run: the command line waits a moment, then
// says so once and changes nothing, never failing item by item.
TEST_F(CliExeTest, ARunInAnotherProcessMakesTheCommandWaitThenRefuseClearly) {
  const auto before = Snapshot();
  TWin32JournalStore other;
  other.Prepare();
  other.Lock(std::chrono::milliseconds(0));
  for (const std::vector<std::wstring>& args :
       {std::vector<std::wstring>{L"fix", L"--all"}, {L"unfix", L"--all"}, {L"undo"}}) {
    SCOPED_TRACE(ToUtf8(args[0]));
    const TRun run = Cli(args);
    EXPECT_EQ(run.Exit, 1u);
    EXPECT_NE(run.Err.find("another Stillmark run is in progress"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("Sharing violation"), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  }
  EXPECT_EQ(Snapshot(), before);
  other.Unlock();
  const TRun fixed = Cli({L"fix", L"--all"});
  EXPECT_EQ(fixed.Exit, 0u) << fixed.Err;
}

// The program open (its journal open since it started, one run of its own made) and the command
// line after it: the runs are numbered 1 and 2, and undo undoes exactly the last.
TEST_F(CliExeTest, ProgramAndCommandLineShareTheJournalRunByRun) {
  FreshJournalFolder();
  TWin32JournaledPlatform program("Stillmark");
  ASSERT_TRUE(program.Journal().Open()) << program.Journal().Error();
  {
    const TJournalRunScope run(&program.Journal(), "Fix DiagTrack");
    ASSERT_EQ(run.Error(), "");
    program.Platform().Services().OpenManager()->ChangeStartType(L"DiagTrack", SERVICE_DISABLED);
  }
  const auto before = Snapshot();
  const TRun fixed = Cli({L"fix", L"--all"});
  ASSERT_EQ(fixed.Exit, 0u) << fixed.Err;
  EXPECT_EQ(fixed.Err.find("Sharing violation"), std::string::npos) << fixed.Err;

  const TRun history = Cli({L"history", L"--json"});
  ASSERT_EQ(history.Exit, 0u) << history.Err;
  const TJson json = Json(history);
  ASSERT_EQ(json["runs"].Array().size(), 2u) << history.Out;
  EXPECT_EQ(json["runs"].Array()[0]["id"].Number(), 1);
  EXPECT_EQ(json["runs"].Array()[0]["program"].String(), "Stillmark");
  EXPECT_EQ(json["runs"].Array()[1]["id"].Number(), 2);

  const TRun undo = Cli({L"undo"});
  EXPECT_EQ(undo.Exit, 0u) << undo.Err << undo.Out;
  EXPECT_NE(undo.Out.find("undo run 2"), std::string::npos) << undo.Out;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_DISABLED)) << "run 1 stays";
}

// fix --all killed once its entry is on the disk and before its first change: the next undo
// leaves the run before it alone.
TEST_F(CliExeTest, KillBeforeTheFirstWriteLeavesThePreviousRunToUndoAlone) {
  FreshJournalFolder();
  ASSERT_EQ(Cli({L"fix", L"service/DiagTrack"}).Exit, 0u);
  ASSERT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_DISABLED));
  const auto before = Snapshot();
  // The kill has to land between the entry and the first change record: watch the file, stop the
  // process as soon as the entry shows, and try again when it was too late.
  bool killedInTime = false;
  for (int attempt = 0; attempt < 20 && !killedInTime; ++attempt) {
    std::wstring commandLine = L"\"" + CliExe() + L"\" fix --all";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(CliExe().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process));
    TKernelHandle processHandle(process.hProcess);
    TKernelHandle threadHandle(process.hThread);
    const size_t from = JournalFile("runs.log").size();
    std::string now;
    do {
      now = JournalFile("runs.log");
    } while (now.find("run\t", from) == std::string::npos &&
             WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT);
    SuspendThread(process.hThread);
    now = JournalFile("runs.log");
    const size_t at = now.find("run\t", from);
    killedInTime = at != std::string::npos && now.find("\nvalue\t", at) == std::string::npos &&
                   now.find("\nkey\t", at) == std::string::npos;
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, 10000);
    if (!killedInTime) {
      // Too late: put the machine back and the journal's last run with it.
      ASSERT_EQ(Cli({L"undo"}).Exit, 0u);
      ASSERT_EQ(Snapshot(), before);
    }
  }
  ASSERT_TRUE(killedInTime) << "no kill landed before the first change";

  const TRun undo = Cli({L"undo"});
  EXPECT_EQ(undo.Exit, 0u) << undo.Err << undo.Out;
  EXPECT_NE(undo.Err.find("was cut short before it changed anything"), std::string::npos)
      << undo.Err;
  EXPECT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_DISABLED)) << "run 1 stays";
  EXPECT_EQ(Snapshot(), before);
}

// originals.log deleted after a fix: undo --to-original puts back everything from runs.log.
TEST_F(CliExeTest, ToOriginalWithoutOriginalsLogRestoresEverythingFromTheRuns) {
  FreshJournalFolder();
  PutDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry", 7);
  const std::map<std::wstring, std::wstring> before = ExportWithParents(FCatalogue);
  const TRun fixed = Cli({L"fix", L"--all"});
  ASSERT_EQ(fixed.Exit, 0u) << fixed.Err;
  ASSERT_NE(ExportWithParents(FCatalogue), before);
  ASSERT_TRUE(DeleteFileW((DefaultJournalFolder() + L"\\originals.log").c_str()));

  const TRun undo = Cli({L"undo", L"--to-original"});
  EXPECT_EQ(undo.Exit, 0u) << undo.Err << undo.Out;
  EXPECT_EQ(ExportWithParents(FCatalogue), before);
}

// The values of the probes added from Recall on and of the two policies added to older probes,
// each with its catalogue entry.
std::vector<std::pair<const TCliProbe*, const TRegistryPatch*>> Windows11Values(
    const TCliCatalogue& catalogue) {
  const std::set<std::wstring> added = {L"DisabledByGroupPolicy",
                                        L"DoNotShowFeedbackNotifications"};
  std::vector<std::pair<const TCliProbe*, const TRegistryPatch*>> values;
  bool after = false;
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry) continue;
    after = after || probe.Id == "registry/windows-recall-snapshots";
    for (const auto& patch : probe.Registry->Patchs()) {
      if (after || added.count(patch->ValueName())) values.push_back({&probe, patch.get()});
    }
  }
  return values;
}

bool KeyExists(const TRegistryPatch& patch, const std::wstring& path, REGSAM view) {
  TKeyHandle key;
  const HKEY root = patch.Hive() == rhLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  return RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) == ERROR_SUCCESS;
}

TEST_F(CliExeTest, Windows11ValuesAreFixedInEveryViewAndUndoToOriginalLeavesNoTrace) {
  const auto values = Windows11Values(FCatalogue);
  ASSERT_EQ(values.size(), 26u);
  // A machine that never had any of them.
  for (const auto& value : values) RemoveValueAndEmptyKey(*value.second);
  // Every key the values live in or below, as it stands before Stillmark comes.
  std::map<std::wstring, bool> keysBefore;
  for (const auto& [probe, patch] : values) {
    for (std::wstring at = patch->RelativeKeyPath(); at.find(L'\\') != std::wstring::npos;
         at = at.substr(0, at.rfind(L'\\'))) {
      for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        keysBefore[RegRootName(patch->Root()) + L"\\" + at +
                   (view == KEY_WOW64_32KEY ? L" 32" : L" 64")] = KeyExists(*patch, at, view);
      }
    }
  }
  // A journal of its own, so that its first state is this machine's.
  const std::wstring journal = DefaultJournalFolder();
  const std::wstring aside = journal + L"-" + std::to_wstring(GetTickCount64());
  MoveFileExW(journal.c_str(), aside.c_str(), 0);

  const TRun fixed = Cli({L"fix", L"--all"});
  ASSERT_EQ(fixed.Exit, 0u) << fixed.Err;
  const TRun listed = Cli({L"list", L"--json"});
  ASSERT_EQ(listed.Exit, 0u) << listed.Err;
  auto byId = ById(Json(listed)["probes"]);
  for (const auto& [probe, patch] : values) {
    SCOPED_TRACE(probe->Id + " " + ToUtf8(patch->DisplayPath()));
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      // Fix All leaves the optional ones as they were: absent.
      EXPECT_EQ(Stored(*patch, view),
                probe->Optional ? std::nullopt : std::optional(Expected(*patch, true)));
    }
    EXPECT_EQ(byId[probe->Id]["state"].String(), probe->Optional ? "unpatched" : "patched");
  }

  const TRun undo = Cli({L"undo", L"--to-original"});
  EXPECT_EQ(undo.Exit, 0u) << undo.Err << undo.Out;
  for (const auto& [probe, patch] : values) {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      EXPECT_EQ(Stored(*patch, view), std::nullopt)
          << probe->Id << " " << ToUtf8(patch->DisplayPath()) << " view " << view;
    }
  }
  for (const auto& [key, existed] : keysBefore) {
    if (existed) continue;
    const bool view32 = key.substr(key.size() - 3) == L" 32";
    const std::wstring path = key.substr(5, key.size() - 8);
    const bool machine = key.rfind(L"HKLM", 0) == 0;
    TKeyHandle handle;
    EXPECT_NE(
        RegOpenKeyExW(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, path.c_str(), 0,
                      KEY_QUERY_VALUE | (view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY), handle.Put()),
        ERROR_SUCCESS)
        << "a key made for the values is left: " << ToUtf8(key);
  }
}

TEST_F(CliExeTest, ExplainSaysRecallIsNotHonouredOnHomeAndIsOnEnterprise) {
  constexpr wchar_t kVersion[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  TKeyHandle key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVersion, 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, key.Put()),
            ERROR_SUCCESS);
  const auto put = [&](const wchar_t* name, const std::wstring& text) {
    ASSERT_EQ(
        RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
  };
  // Wine's prefix names no edition and reports a Windows 10 build: both are put back after.
  wchar_t build[64] = {};
  DWORD size = sizeof(build) - sizeof(wchar_t);
  const bool hadBuild = RegQueryValueExW(key.Get(), L"CurrentBuildNumber", nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(build), &size) == ERROR_SUCCESS;
  // Windows 11 24H2, where only the edition decides.
  put(L"CurrentBuildNumber", L"26100");
  put(L"EditionID", L"Core");
  const TRun home = Cli({L"explain", L"registry/windows-recall", L"--json"});
  put(L"EditionID", L"Enterprise");
  const TRun enterprise = Cli({L"explain", L"registry/windows-recall", L"--json"});
  RegDeleteValueW(key.Get(), L"EditionID");
  if (hadBuild) {
    put(L"CurrentBuildNumber", build);
  } else {
    RegDeleteValueW(key.Get(), L"CurrentBuildNumber");
  }

  ASSERT_EQ(home.Exit, 0u) << home.Err;
  ASSERT_EQ(enterprise.Exit, 0u) << enterprise.Err;
  const TJson onHome = Json(home).Array().at(0);
  EXPECT_FALSE(onHome["honoured"].Bool());
  EXPECT_EQ(onHome["whyNotHonoured"].String(),
            "Only Pro, Enterprise and Education editions honour it; this PC runs Windows Home "
            "(EditionID Core)")
      << home.Out;
  const TJson onEnterprise = Json(enterprise).Array().at(0);
  EXPECT_TRUE(onEnterprise["honoured"].Bool()) << enterprise.Out;
  EXPECT_TRUE(onEnterprise["whyNotHonoured"].IsNull());
}

}  // namespace

namespace {

// Fix All, then three values and a service set back on apart from Stillmark, as a Windows update
// does: drift names exactly those four and exits with 1; fix --drifted mends them and nothing
// else; drift then exits with 0.
TEST_F(CliExeTest, DriftNamesWhatWasSwitchedBackOnAndFixDriftedMendsExactlyThat) {
  FreshJournalFolder();
  const TRun fixed = Cli({L"fix", L"--all"});
  ASSERT_EQ(fixed.Exit, 0u) << fixed.Err;
  const TRun none = Cli({L"drift"});
  EXPECT_EQ(none.Exit, 0u) << none.Out << none.Err;
  const auto afterFix = Snapshot();

  PutDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry", 1);
  PutDword(kSearchKey, KEY_WOW64_32KEY, L"CortanaEnabled", 1);
  PutDword(L"SOFTWARE\\Policies\\Microsoft\\Windows\\Windows Search", KEY_WOW64_64KEY,
           L"DisableWebSearch", 0);
  InstallService(L"DiagTrack", SERVICE_AUTO_START);

  const TRun drift = Cli({L"drift", L"--json"});
  EXPECT_EQ(drift.Exit, 1u) << drift.Err;
  std::multiset<std::string> named;
  // Held here: a range over a member of a temporary would outlive it.
  const TJson drifted = Json(drift);
  for (const auto& item : drifted["drifted"].Array()) {
    named.insert(item["id"].String() + " " + item["now"].String());
    if (item["id"].String() == "registry/microsoft-cortana") {
      EXPECT_NE(item["subject"].String().find("32-bit view"), std::string::npos)
          << item["subject"].String();
    }
  }
  EXPECT_EQ(named, (std::multiset<std::string>{
                       "registry/telemetry 1", "registry/microsoft-cortana 1",
                       "registry/taskbar-search-on-web 0", "service/DiagTrack automatic"}))
      << drift.Out;

  const TRun mended = Cli({L"fix", L"--drifted"});
  EXPECT_EQ(mended.Exit, 0u) << mended.Out << mended.Err;
  EXPECT_EQ(Snapshot(), afterFix) << mended.Out;
  EXPECT_EQ(StartType(L"DiagTrack"), static_cast<DWORD>(SERVICE_DISABLED));
  const TRun after = Cli({L"drift"});
  EXPECT_EQ(after.Exit, 0u) << after.Out << after.Err;
}

// Whether the folder's access list holds an entry for the Users group.
bool GrantsUsers(const std::wstring& folder) {
  PACL dacl = nullptr;
  TLocalMemory<void> descriptor;
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, descriptor.Put()) != ERROR_SUCCESS ||
      !dacl) {
    return false;
  }
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (GetAce(dacl, i, &entry) &&
        IsWellKnownSid(&static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart, WinBuiltinUsersSid)) {
      return true;
    }
  }
  return false;
}

// keep on: the copy in Program Files, the task registered and read back through the scheduler's
// interface; the copy run as the task runs it mends the drift as a run of its own; keep off
// removes it all. A folder there that users may write is refused before anything is made.
TEST_F(CliExeTest, KeepOnRegistersTheTaskThatMendsDriftAndKeepOffRemovesIt) {
  FreshJournalFolder();
  TWin32ProgramFiles files;
  const TKeepPlace place = KeepPlace(files);
  ASSERT_EQ(Cli({L"keep", L"off"}).Exit, 0u);

  {
    // Made beforehand with an access list that lets every user write.
    TLocalMemory<void> descriptor;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;BU)", SDDL_REVISION_1, descriptor.Put(),
        nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.Get(), FALSE};
    ASSERT_TRUE(CreateDirectoryW(place.Folder.c_str(), &attributes)) << GetLastError();
    // Wine keeps no access list on a folder (its creator gets full control whatever was asked):
    // there the refusal is shown by the native tests alone.
    if (GrantsUsers(place.Folder)) {
      const TRun refused = Cli({L"keep", L"on"});
      EXPECT_EQ(refused.Exit, 1u) << refused.Out;
      EXPECT_NE(refused.Err.find(ToUtf8(place.Folder) + " is not safe to run as SYSTEM: "),
                std::string::npos)
          << refused.Err;
      EXPECT_NE(refused.Err.find("Users can write it"), std::string::npos) << refused.Err;
      EXPECT_EQ(GetFileAttributesW(place.Program.c_str()), INVALID_FILE_ATTRIBUTES);
      EXPECT_FALSE(FPlatform.TaskScheduler().Connect()->ReadTask(kKeepTaskFolder, kKeepTaskName));
    }
    ASSERT_TRUE(RemoveDirectoryW(place.Folder.c_str()));
  }

  ASSERT_EQ(Cli({L"fix", L"--all"}).Exit, 0u);
  const TRun on = Cli({L"keep", L"on"});
  ASSERT_EQ(on.Exit, 0u) << on.Out << on.Err;
  EXPECT_EQ(on.Out.rfind("keep: on (scheduled task \\Stillmark\\Keep settings)\n", 0), 0u)
      << on.Out;
  EXPECT_EQ(JournalPathProblem(place.Folder), "");
  EXPECT_EQ(JournalPathProblem(place.Program), "");
  EXPECT_EQ(ReadFileBytes(place.Program), ReadFileBytes(CliExe()));
  // Read back through the scheduler's interface. Wine's scheduler keeps the task but writes its
  // XML anew with its own writer ("Task definition created by Wine"), which keeps neither the
  // triggers, nor the principal's account, nor the action's command: what the task runs, as whom
  // and when is checked against the stand-in scheduler (Win32TaskSchedulerTest) and natively.
  const auto registered =
      FPlatform.TaskScheduler().Connect()->ReadTask(kKeepTaskFolder, kKeepTaskName);
  ASSERT_TRUE(registered);
  EXPECT_TRUE(registered->Enabled);

  // Windows switches telemetry back on; the task's run (Wine starts no task at boot: the copy is
  // run as the task runs it) mends it, prints nothing, and is a run of its own.
  PutDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry", 1);
  const TRun task = RunProgram(place.Program, {L"fix", L"--drifted", L"--quiet"});
  EXPECT_EQ(task.Exit, 0u) << task.Err;
  EXPECT_EQ(task.Out, "");
  EXPECT_EQ(GetDword(kTelemetryKey, KEY_WOW64_64KEY, L"AllowTelemetry"), 0u);
  const TRun history = Cli({L"history"});
  EXPECT_NE(history.Out.find("stillmark-cli fix --drifted --quiet"), std::string::npos)
      << history.Out;

  const TRun status = Cli({L"keep", L"status"});
  EXPECT_EQ(status.Exit, 0u) << status.Err;
  EXPECT_EQ(status.Out.rfind("keep: on (scheduled task \\Stillmark\\Keep settings)\n", 0), 0u)
      << status.Out;
  EXPECT_NE(status.Out.find("last run: "), std::string::npos) << status.Out;
  EXPECT_EQ(status.Out.find("warning:"), std::string::npos) << status.Out;

  const TRun off = Cli({L"keep", L"off"});
  EXPECT_EQ(off.Exit, 0u) << off.Err;
  EXPECT_FALSE(FPlatform.TaskScheduler().Connect()->ReadTask(kKeepTaskFolder, kKeepTaskName));
  EXPECT_EQ(GetFileAttributesW(place.Program.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(place.Folder.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Cli({L"keep", L"status"}).Out,
            "keep: off (no scheduled task \\Stillmark\\Keep settings)\n");
}

}  // namespace
