// stillmark-cli against its floor and against the way script-based tools work: each command
// beside a minimal program making the same system calls (bench/Win32CliFloor.cpp) from the same
// starting state, and a batch file of `reg add` and `sc config` commands that makes the same
// registry and service changes, run in the same prefix. Prints figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliCatalogue.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Platform.h"

namespace {

std::wstring CliExe() {
  std::wstring path = L"Z:" + FromUtf8(STILLMARK_CLI_EXE);
  for (auto& c : path) c = c == L'/' ? L'\\' : c;
  return path;
}

// Runs the command line with its output thrown away; the seconds it took, or -1.
double TimeRun(const std::wstring& exe, const std::wstring& arguments, DWORD* exitCode = nullptr) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  TKernelHandle sink(FileHandleOrNull(
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr)));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = sink.Get();
  startup.hStdError = sink.Get();
  std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  const auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process)) {
    std::printf("  could not start %s: error %lu\n", ToUtf8(exe).c_str(), GetLastError());
    return -1;
  }
  TKernelHandle processHandle(process.hProcess);
  TKernelHandle threadHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  if (exitCode) *exitCode = code;
  return took.count();
}

std::wstring FloorExe() {
  std::wstring path = L"Z:" + FromUtf8(STILLMARK_CLI_FLOOR_EXE);
  for (auto& c : path) c = c == L'/' ? L'\\' : c;
  return path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A command and its floor, each timed from the state that setup (a command line run before
// each timing, outside it) leaves; the medians of a few rounds, in seconds.
struct TSideBySide {
  double Cli = 0;
  double Floor = 0;
};

TSideBySide SideBySide(const std::wstring& cli, const std::wstring& arguments,
                       const wchar_t* floorArgument, const wchar_t* setup, int rounds = 5) {
  std::vector<double> cliTimes;
  std::vector<double> floorTimes;
  for (int round = 0; round < rounds; ++round) {
    if (setup) TimeRun(cli, setup);
    cliTimes.push_back(TimeRun(cli, arguments));
    if (setup) TimeRun(cli, setup);
    floorTimes.push_back(TimeRun(FloorExe(), floorArgument));
  }
  return {Median(cliTimes), Median(floorTimes)};
}

void PrintSideBySide(const char* label, const TSideBySide& times) {
  std::printf("  %-28s %8.3f s   floor %8.3f s   ratio %.2fx\n", label, times.Cli, times.Floor,
              times.Floor > 0 ? times.Cli / times.Floor : 0.0);
}

// The batch file a script-based tool would run for the same changes as `fix --all`: every
// value of the probes that are not optional, in each view where Windows keeps it apart, and
// every catalogue service disabled.
std::string BatchFile(const TCliCatalogue& catalogue, size_t& commands) {
  std::string batch = "@echo off\r\n";
  commands = 0;
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind == TProbeKind::Service) {
      batch += "sc config " + ToUtf8(probe.ServiceName) + " start= disabled\r\n";
      ++commands;
    }
    if (probe.Kind != TProbeKind::Registry || probe.Optional) continue;
    for (const auto& patch : probe.Registry->Patchs()) {
      const std::wstring path = patch->RelativeKeyPath();
      const bool machine = patch->Hive() == rhLocalMachine;
      std::string data;
      std::string type = "REG_SZ";
      if (const auto* number = dynamic_cast<const TRegistryPatchInteger*>(patch.get())) {
        data = std::to_string(static_cast<uint32_t>(number->PatchedValue()));
        type = "REG_DWORD";
      } else {
        data = ToUtf8(dynamic_cast<const TRegistryPatchString&>(*patch).PatchedValue());
      }
      const std::string line = std::string("reg add \"") + (machine ? "HKLM\\" : "HKCU\\") +
                               ToUtf8(path) + "\" /v \"" + ToUtf8(patch->ValueName()) + "\" /t " +
                               type + " /d \"" + data + "\" /f";
      const bool twoViews =
          Wow64RedirectedPath(machine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser,
                              path)
              .has_value();
      batch += line + " /reg:64\r\n";
      ++commands;
      if (twoViews) {
        batch += line + " /reg:32\r\n";
        ++commands;
      }
    }
  }
  return batch;
}

void InstallService(SC_HANDLE manager, const wchar_t* name) {
  TScHandle service(CreateServiceW(manager, name, name, SERVICE_ALL_ACCESS,
                                   SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                   SERVICE_ERROR_IGNORE, L"C:\\windows\\system32\\cmd.exe", nullptr,
                                   nullptr, nullptr, nullptr, nullptr));
  if (!service)
    std::printf("  CreateServiceW %s: error %lu\n", ToUtf8(name).c_str(), GetLastError());
}

}  // namespace

int main() {
  std::printf("stillmark-cli against a batch file of reg add and sc config (Wine)\n");
  TScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  for (const wchar_t* name : {L"DiagTrack", L"dmwappushservice", L"WerSvc"}) {
    InstallService(manager.Get(), name);
  }
  const std::wstring cli = CliExe();
  const double firstList = TimeRun(cli, L"list");
  const double list = TimeRun(cli, L"list");
  const double listJson = TimeRun(cli, L"list --json");
  DWORD fixExit = 0;
  const double fix = TimeRun(cli, L"fix --all", &fixExit);
  const double unfix = TimeRun(cli, L"unfix --all");

  TWin32Platform platform;
  const TCliCatalogue catalogue(platform, false);
  size_t commands = 0;
  const std::string batch = BatchFile(catalogue, commands);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring batchPath = std::wstring(temp) + L"stillmark-fix.bat";
  std::ofstream(batchPath.c_str(), std::ios::binary) << batch;
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const double batchRun =
      TimeRun(std::wstring(system) + L"\\cmd.exe", L"/c \"" + batchPath + L"\"");
  const double fixAfterBatch = TimeRun(cli, L"fix --all");
  DeleteFileW(batchPath.c_str());

  std::printf("each command beside its floor (median of 5, same starting state):\n");
  std::vector<double> startUps;
  for (int round = 0; round < 5; ++round) startUps.push_back(TimeRun(FloorExe(), L"start-up"));
  std::printf("  %-28s %8.3f s\n", "process start-up alone", Median(startUps));
  for (const wchar_t* connect : {L"connect-sta", L"connect-mta"}) {
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) times.push_back(TimeRun(FloorExe(), connect));
    std::printf("  %-28s %8.3f s\n", ToUtf8(connect).c_str(), Median(times));
  }
  PrintSideBySide("list --json", SideBySide(cli, L"list --json", L"list", nullptr));
  PrintSideBySide("fix --all", SideBySide(cli, L"fix --all", L"fix", L"unfix --all"));
  PrintSideBySide("unfix --all", SideBySide(cli, L"unfix --all", L"unfix", L"fix --all"));
  TimeRun(cli, L"unfix --all");

  std::printf("against a batch file:\n");
  std::printf("  stillmark-cli list, first run in the prefix:       %8.3f s\n", firstList);
  std::printf("  stillmark-cli list:                                  %8.3f s\n", list);
  std::printf("  stillmark-cli list --json:                           %8.3f s\n", listJson);
  std::printf("  stillmark-cli fix --all (exit %lu):                   %8.3f s\n", fixExit, fix);
  std::printf("  stillmark-cli unfix --all:                           %8.3f s\n", unfix);
  std::printf("  batch file, %zu reg add / sc config commands:        %8.3f s\n", commands,
              batchRun);
  std::printf("  stillmark-cli fix --all after the batch (checks only): %6.3f s\n", fixAfterBatch);
  if (fix > 0) std::printf("  ratio batch / fix --all: %.1f\n", batchRun / fix);
  if (list > 0) std::printf("  ratio batch / list:      %.1f\n", batchRun / list);
  return 0;
}
