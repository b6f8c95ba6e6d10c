// The Windows task code against stand-in scheduler objects (Wine's own scheduler lists no tasks)
// and, for a missing folder, against Wine's scheduler itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "../common/ErrorOf.h"
#include "StandInTaskService.h"
#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32TaskScheduler.h"
#include "probes/UntRules.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

namespace {

const std::wstring kFolder = L"\\Microsoft\\Windows\\Shell";

bool ComLeftThisThread() {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  return CoGetApartmentType(&type, &qualifier) == CO_E_NOTINITIALIZED;
}

class Win32TaskSchedulerTest : public ::testing::Test {
 protected:
  TStandInWorld FWorld;
  TWin32TaskScheduler FScheduler{
      [this](ITaskService** service) { return CreateStandInService(FWorld, service); }};
  TTaskSchedulerPatcher FFolder{FScheduler, kFolder};

  void SetUp() override {
    ASSERT_TRUE(ComLeftThisThread()) << "the test thread starts outside COM";
    FFolder.Add(L"FamilySafetyMonitor");
    FFolder.Add(L"FamilySafetyRefresh");
  }

  void TearDown() override {
    EXPECT_EQ(FWorld.Live, 0) << "every scheduler object was released";
    EXPECT_EQ(FWorld.ReleasedOutsideSta, 0) << "released while COM was still initialised";
    EXPECT_TRUE(ComLeftThisThread()) << "COM was uninitialised after each operation";
  }

  std::vector<std::wstring> ItemNames() const {
    std::vector<std::wstring> names;
    for (const auto& item : FFolder.Items()) names.push_back(item->Name());
    return names;
  }
};

TEST_F(Win32TaskSchedulerTest, HiddenTasksAreListedInTheSchedulersSpelling) {
  FWorld.AddTask(kFolder, L"Unwanted");
  FWorld.AddTask(kFolder, L"FAMILYSAFETYMONITOR", true, true, L"Hidden monitor");
  FWorld.AddTask(kFolder, L"FamilySafetyRefresh", false, false, L"Refresh");
  FFolder.RenderItems();
  EXPECT_NE(FWorld.LastGetTasksFlags & TASK_ENUM_HIDDEN, 0);
  ASSERT_EQ(ItemNames(),
            (std::vector<std::wstring>{L"FAMILYSAFETYMONITOR", L"FamilySafetyRefresh"}));
  EXPECT_EQ(FFolder.Items()[0]->Description(), L"Hidden monitor");
  EXPECT_EQ(FFolder.Items()[0]->Status(), tssEnabled);
  EXPECT_EQ(FFolder.Items()[1]->Status(), tssDisabled);
  EXPECT_EQ(FWorld.Connects, 3) << "each operation connects anew";
}

TEST_F(Win32TaskSchedulerTest, ApplyWritesTheEnabledFlagOnlyWhenItDiffers) {
  FWorld.AddTask(kFolder, L"FamilySafetyMonitor", true);
  const TTaskSchedulerItem item(L"familysafetymonitor", &FFolder);
  EXPECT_FALSE(item.Apply(pmUnpatch));
  EXPECT_TRUE(item.Apply(pmPatch));
  EXPECT_FALSE(FWorld.Find(kFolder, L"FamilySafetyMonitor")->Enabled);
  EXPECT_EQ(item.Status(), tssDisabled);
  EXPECT_FALSE(item.Apply(pmPatch));
  EXPECT_TRUE(item.Apply(pmUnpatch));
  EXPECT_TRUE(FWorld.Find(kFolder, L"FamilySafetyMonitor")->Enabled);
}

TEST_F(Win32TaskSchedulerTest, MissingFolderGivesNoItemsAndUnknownWithoutError) {
  const TTaskSchedulerItem item(L"FamilySafetyMonitor", &FFolder);
  EXPECT_NO_THROW(FFolder.RenderItems());
  EXPECT_TRUE(FFolder.Items().empty());
  EXPECT_EQ(item.Status(), tssUnknown);
  EXPECT_FALSE(item.Apply(pmPatch));
  FWorld.AddFolder(kFolder);
  EXPECT_NO_THROW(FFolder.RenderItems());
  EXPECT_TRUE(FFolder.Items().empty()) << "a folder without the wanted tasks";
}

TEST_F(Win32TaskSchedulerTest, TaskThatVanishesAfterListingReadsUnknown) {
  FWorld.AddTask(kFolder, L"FamilySafetyRefresh");
  FFolder.RenderItems();
  ASSERT_EQ(FFolder.Items().size(), 1u);
  FWorld.RemoveTask(kFolder, L"FamilySafetyRefresh");
  EXPECT_EQ(FFolder.Items()[0]->Status(), tssUnknown);
  EXPECT_FALSE(FFolder.Items()[0]->Apply(pmPatch));
}

TEST_F(Win32TaskSchedulerTest, RefusedEnabledWriteRaisesWithTheCodeAndTheCall) {
  FWorld.AddTask(kFolder, L"FamilySafetyRefresh", true, false, L"", E_ACCESSDENIED);
  const TTaskSchedulerItem item(L"FamilySafetyRefresh", &FFolder);
  EXPECT_EQ(ErrorOf([&] { (void)item.Apply(pmPatch); }, TCodeFormat::Hresult),
            "IRegisteredTask::put_Enabled 80070005");
  EXPECT_TRUE(FWorld.Find(kFolder, L"FamilySafetyRefresh")->Enabled);
}

TEST_F(Win32TaskSchedulerTest, SchedulerThatCannotBeReachedRaisesAClearError) {
  FWorld.AddTask(kFolder, L"FamilySafetyRefresh");
  const TTaskSchedulerItem item(L"FamilySafetyRefresh", &FFolder);
  FWorld.CreateResult = REGDB_E_CLASSNOTREG;
  EXPECT_EQ(ErrorOf([&] { FFolder.RenderItems(); }, TCodeFormat::Hresult),
            "CoCreateInstance 80040154");
  FWorld.CreateResult = S_OK;
  FWorld.ConnectResult = E_ACCESSDENIED;
  EXPECT_EQ(ErrorOf([&] { (void)item.Status(); }, TCodeFormat::Hresult),
            "ITaskService::Connect 80070005");
  EXPECT_EQ(ErrorOf([&] { (void)item.Apply(pmPatch); }, TCodeFormat::Hresult),
            "ITaskService::Connect 80070005");
  EXPECT_TRUE(FFolder.Items().empty());
}

// Our own task: registered from its XML in a folder made for it, as the principal the XML names,
// read back with its last run, deleted with the folder it leaves empty.
TEST_F(Win32TaskSchedulerTest, OwnTaskIsRegisteredReadBackAndDeletedWithItsFolder) {
  FWorld.AddFolder(L"\\");
  TTaskDefinition definition;
  definition.Author = L"Stillmark";
  definition.UserId = L"S-1-5-18";
  definition.AtStartup = true;
  definition.DailyStart = L"2026-01-01T03:00:00";
  definition.Command = L"C:\\Program Files\\Stillmark\\stillmark-cli.exe";
  definition.Arguments = L"fix --drifted --quiet";
  {
    const auto session = FScheduler.Connect();
    EXPECT_FALSE(session->ReadTask(L"\\Stillmark", L"Keep settings"));
    EXPECT_FALSE(session->DeleteTask(L"\\Stillmark", L"Keep settings"));
    session->RegisterTask(L"\\Stillmark", L"Keep settings", definition);
    // A second registration replaces the first.
    session->RegisterTask(L"\\Stillmark", L"Keep settings", definition);
  }
  EXPECT_EQ(FWorld.FoldersCreated, std::vector<std::wstring>{L"\\Stillmark"});
  EXPECT_EQ(FWorld.LastRegisterFlags, TASK_CREATE_OR_UPDATE);
  EXPECT_EQ(FWorld.LastLogonType, TASK_LOGON_SERVICE_ACCOUNT);
  EXPECT_FALSE(FWorld.LastRegisterNamedAccount) << "the account is the XML's principal";
  ASSERT_EQ(FWorld.Folder(L"\\Stillmark")->size(), 1u);

  struct TCase {
    const char* Name;
    DATE Time;
    HRESULT TimeResult;
    LONG TaskResult;
    std::string LastRun;
    uint32_t LastResult;
    std::string Unknown;
  };
  // 46008.125: 2025-12-17 03:00:00.
  const std::vector<TCase> cases = {
      {"never run", 0, SCHED_S_TASK_HAS_NOT_RUN, SCHED_S_TASK_HAS_NOT_RUN, "", 0, ""},
      {"ran well", 46008.125, S_OK, 0, "2025-12-17 03:00:00", 0, ""},
      {"ran and failed", 46008.125, S_OK, 1, "2025-12-17 03:00:00", 1, ""},
      {"not told", 0, E_NOTIMPL, 0, "", 0, "the scheduler answered HRESULT 0x80004001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* task = FWorld.Find(L"\\Stillmark", L"Keep settings");
    task->LastRunTime = c.Time;
    task->LastRunResult = c.TimeResult;
    task->LastTaskResult = c.TaskResult;
    const auto read = FScheduler.Connect()->ReadTask(L"\\Stillmark", L"keep SETTINGS");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Definition, definition);
    EXPECT_TRUE(read->Enabled);
    EXPECT_EQ(read->LastRun, c.LastRun);
    EXPECT_EQ(read->LastResult, c.LastResult);
    EXPECT_EQ(read->RunUnknown, c.Unknown);
  }

  // A folder that holds another task of someone's stays.
  FWorld.AddTask(L"\\Stillmark", L"Someone else's");
  EXPECT_TRUE(FScheduler.Connect()->DeleteTask(L"\\Stillmark", L"Keep settings"));
  EXPECT_TRUE(FWorld.HasFolder(L"\\Stillmark"));
  FWorld.RegisterResult = E_ACCESSDENIED;
  EXPECT_EQ(
      ErrorOf(
          [&] { FScheduler.Connect()->RegisterTask(L"\\Stillmark", L"Keep settings", definition); },
          TCodeFormat::Hresult),
      "ITaskFolder::RegisterTask 80070005");
  FWorld.RegisterResult = S_OK;
  FWorld.RemoveTask(L"\\Stillmark", L"Someone else's");
  FScheduler.Connect()->RegisterTask(L"\\Stillmark", L"Keep settings", definition);
  EXPECT_TRUE(FScheduler.Connect()->DeleteTask(L"\\Stillmark", L"Keep settings"));
  EXPECT_FALSE(FWorld.HasFolder(L"\\Stillmark"));
}

TEST_F(Win32TaskSchedulerTest, ThreadAlreadyInTheMultithreadedApartmentKeepsIt) {
  FWorld.AddTask(kFolder, L"FamilySafetyMonitor");
  size_t items = 0;
  bool keptApartment = false;
  std::thread worker([&] {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    FFolder.RenderItems();
    items = FFolder.Items().size();
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // An uninitialised thread of a process with a multithreaded apartment reads as its
    // implicit member.
    keptApartment = SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && type == APTTYPE_MTA &&
                    qualifier != APTTYPEQUALIFIER_IMPLICIT_MTA;
    CoUninitialize();
  });
  worker.join();
  EXPECT_EQ(items, 1u);
  EXPECT_TRUE(keptApartment) << "the caller's COM was left alone";
  FWorld.ReleasedOutsideSta = 0;  // released in the caller's own apartment, as it should be
}

// One session for a run: the task is asked of its folder by name (hidden, in other letter case),
// every read goes to the scheduler, and COM is left only when the session ends.
TEST_F(Win32TaskSchedulerTest, OneSessionAsksEachTaskByNameAndReadsItAnew) {
  const std::wstring other = L"\\Microsoft\\Windows\\Autochk";
  TTaskSchedulerPatcher otherFolder(FScheduler, other);
  FWorld.AddTask(kFolder, L"FamilySafetyMonitor", true, true);
  FWorld.AddTask(other, L"Proxy", false);
  {
    const auto session = FScheduler.Connect();
    const TTaskSchedulerItem monitor(L"FAMILYSAFETYMONITOR", &FFolder);
    const TTaskSchedulerItem proxy(L"Proxy", &otherFolder);
    const TTaskSchedulerItem ghost(L"Ghost", &FFolder);
    EXPECT_EQ(monitor.Status(*session), tssEnabled) << "hidden, other letter case";
    EXPECT_EQ(proxy.Status(*session), tssDisabled);
    EXPECT_EQ(ghost.Status(*session), tssUnknown);
    EXPECT_TRUE(monitor.Apply(pmPatch, *session));
    EXPECT_EQ(monitor.Status(*session), tssDisabled);
    FWorld.Find(kFolder, L"FamilySafetyMonitor")->Enabled = true;
    EXPECT_EQ(monitor.Status(*session), tssEnabled) << "a change made elsewhere is seen";
    FWorld.RemoveTask(other, L"Proxy");
    EXPECT_EQ(proxy.Status(*session), tssUnknown);
    FFolder.RenderItems(*session);
    EXPECT_EQ(ItemNames(), (std::vector<std::wstring>{L"FamilySafetyMonitor"}));
    EXPECT_FALSE(ComLeftThisThread()) << "the session keeps its apartment";
  }
  EXPECT_EQ(FWorld.Connects, 1);
  EXPECT_EQ(FWorld.LastGetTasksFlags & TASK_ENUM_HIDDEN, TASK_ENUM_HIDDEN);
  EXPECT_EQ(FWorld.GetTaskCalls, 7);
}

// A process without windows takes the multithreaded apartment: the same answers, COM left after.
TEST_F(Win32TaskSchedulerTest, MultithreadedSessionWorksAndLeavesCom) {
  TWin32TaskScheduler scheduler(
      [this](ITaskService** service) { return CreateStandInService(FWorld, service); },
      TComModel::MultiThreaded);
  TTaskSchedulerPatcher folder(scheduler, kFolder);
  folder.Add(L"FamilySafetyRefresh");
  FWorld.AddTask(kFolder, L"FamilySafetyRefresh", true);
  {
    const auto session = scheduler.Connect();
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    ASSERT_TRUE(SUCCEEDED(CoGetApartmentType(&type, &qualifier)));
    EXPECT_EQ(type, APTTYPE_MTA);
    folder.RenderItems(*session);
    ASSERT_EQ(folder.Items().size(), 1u);
    EXPECT_TRUE(folder.Items()[0]->Apply(pmPatch, *session));
    EXPECT_EQ(folder.Items()[0]->Status(*session), tssDisabled);
  }
  EXPECT_EQ(FWorld.Connects, 1);
  FWorld.ReleasedOutsideSta = 0;  // released in its own multithreaded apartment, as it should be
}

// Wine starts its Task Scheduler service on demand only; the scheduler refuses to connect
// (SCHED_E_SERVICE_NOT_RUNNING) until it runs. Waits for it as a state, for at most a minute.
std::string StartTaskSchedulerService() {
  TScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  TScHandle service(
      manager ? OpenServiceW(manager.Get(), L"Schedule", SERVICE_START | SERVICE_QUERY_STATUS)
              : nullptr);
  if (!service) return "OpenServiceW failed with " + std::to_string(GetLastError());
  // The manager keeps its database locked while it starts another service.
  DWORD error = ERROR_SERVICE_DATABASE_LOCKED;
  for (int i = 0; i < 600 && error == ERROR_SERVICE_DATABASE_LOCKED; ++i) {
    error = StartServiceW(service.Get(), 0, nullptr) ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_SERVICE_DATABASE_LOCKED) Sleep(50);
  }
  if (error != ERROR_SUCCESS && error != ERROR_SERVICE_ALREADY_RUNNING) {
    return "StartServiceW failed with " + std::to_string(error);
  }
  SERVICE_STATUS status{};
  for (int i = 0; i < 600; ++i) {
    if (!QueryServiceStatus(service.Get(), &status)) {
      return "QueryServiceStatus failed with " + std::to_string(GetLastError());
    }
    if (status.dwCurrentState == SERVICE_RUNNING) return "running";
    Sleep(50);
  }
  return "still in state " + std::to_string(status.dwCurrentState);
}

TEST(Win32TaskSchedulerOnWine, MissingFolderGivesNoItemsAndNoError) {
  ASSERT_EQ(StartTaskSchedulerService(), "running");
  TWin32TaskScheduler scheduler;
  TTaskSchedulerPatcher folder(scheduler, L"\\Microsoft\\Windows\\Media Center");
  folder.Add(L"mcupdate");
  EXPECT_NO_THROW(folder.RenderItems());
  EXPECT_TRUE(folder.Items().empty());
  const TTaskSchedulerItem item(L"mcupdate", &folder);
  EXPECT_EQ(item.Status(), tssUnknown);
  EXPECT_FALSE(item.Apply(pmPatch));
  EXPECT_TRUE(ComLeftThisThread());
}

TEST(Win32TaskSchedulerOnWine, EveryCatalogueFolderListsWithoutError) {
  ASSERT_EQ(StartTaskSchedulerService(), "running");
  TWin32TaskScheduler scheduler;
  TTaskSchedulerPatcherList folders;
  LoadTaskSchedulerRules(folders, scheduler);
  ASSERT_EQ(folders.size(), 11u);
  for (const auto& folder : folders) {
    EXPECT_NO_THROW(folder->RenderItems()) << ToUtf8(folder->Path());
  }
  EXPECT_TRUE(ComLeftThisThread());
}

}  // namespace
