// The scheduled-task probes against the in-memory machine's Task Scheduler.
#include <gtest/gtest.h>

#include "../common/ErrorOf.h"
#include "platform/OsError.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntTaskSchedulerPatcherObject.h"

namespace {

const std::wstring kFolder = L"\\Microsoft\\Windows\\Shell";

class TaskSchedulerPatcherTest : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TMemoryTaskScheduler& Tasks() { return FMachine.Tasks(); }
  TTaskSchedulerPatcher FFolder{FMachine.TaskScheduler(), kFolder};

  void SetUp() override {
    FFolder.Add(L"FamilySafetyMonitor");
    FFolder.Add(L"FamilySafetyRefresh");
  }
  void TearDown() override { EXPECT_EQ(Tasks().OpenSessions(), 0u) << "a session was left open"; }

  std::vector<std::wstring> ItemNames() const {
    std::vector<std::wstring> names;
    for (const auto& item : FFolder.Items()) names.push_back(item->Name());
    return names;
  }
  const TTaskSchedulerItem& OnlyItem() {
    FFolder.RenderItems();
    EXPECT_EQ(FFolder.Items().size(), 1u);
    return *FFolder.Items().at(0);
  }
};

TEST_F(TaskSchedulerPatcherTest, RenderItemsTakesTheWantedTasksInTheSchedulersSpelling) {
  Tasks().AddTask(kFolder, L"Unwanted");
  Tasks().AddTask(kFolder, L"familysafetyrefresh", true, L"Refreshes the settings");
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor", false, L"Monitors");
  Tasks().AddTask(kFolder + L"\\Sub", L"FamilySafetyMonitor");  // subfolders are not visited
  FFolder.RenderItems();
  ASSERT_EQ(ItemNames(),
            (std::vector<std::wstring>{L"familysafetyrefresh", L"FamilySafetyMonitor"}));
  EXPECT_EQ(FFolder.Items()[0]->Description(), L"Refreshes the settings");
  EXPECT_EQ(FFolder.Items()[0]->Owner(), &FFolder);
  EXPECT_EQ(FFolder.Items()[0]->Status(), tssEnabled);
  EXPECT_EQ(FFolder.Items()[1]->Status(), tssDisabled);
}

TEST_F(TaskSchedulerPatcherTest, FolderWithoutWantedTasksOrMissingGivesNoItemsAndNoError) {
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  FFolder.RenderItems();
  ASSERT_EQ(FFolder.Items().size(), 1u);

  Tasks().RemoveTask(kFolder, L"FamilySafetyMonitor");
  Tasks().AddTask(kFolder, L"Other");
  FFolder.RenderItems();
  EXPECT_TRUE(FFolder.Items().empty());

  TTaskSchedulerPatcher missing(FMachine.TaskScheduler(), L"\\Microsoft\\Windows\\Media Center");
  missing.Add(L"mcupdate");
  EXPECT_NO_THROW(missing.RenderItems());
  EXPECT_TRUE(missing.Items().empty());
  EXPECT_EQ(Tasks().Calls("GetTasks"), 2u) << "a missing folder ends the walk";
}

TEST_F(TaskSchedulerPatcherTest, ApplyChangesOnlyATaskInTheOppositeState) {
  const struct {
    bool Enabled;
    TPatchMode Mode;
    bool Result;
    bool After;
  } cases[] = {
      {true, pmPatch, true, false},
      {false, pmUnpatch, true, true},
      {false, pmPatch, false, false},
      {true, pmUnpatch, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Enabled ? "enabled" : "disabled") +
                 (c.Mode == pmPatch ? " patch" : " unpatch"));
    Tasks().AddTask(kFolder, L"FamilySafetyMonitor", c.Enabled);
    Tasks().ClearCalls();
    EXPECT_EQ(OnlyItem().Apply(c.Mode), c.Result);
    EXPECT_EQ(Tasks().EnabledOf(kFolder, L"FamilySafetyMonitor"), c.After);
    EXPECT_EQ(Tasks().Calls("put_Enabled"), c.Result ? 1u : 0u);
  }
}

TEST_F(TaskSchedulerPatcherTest, ItemFindsItsTaskWithoutRegardToLetterCase) {
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  const TTaskSchedulerItem item(L"FAMILYSAFETYMONITOR", &FFolder);
  EXPECT_EQ(item.Status(), tssEnabled);
  EXPECT_TRUE(item.Apply(pmPatch));
  EXPECT_EQ(item.Status(), tssDisabled);
}

TEST_F(TaskSchedulerPatcherTest, TaskThatVanishedReadsUnknownAndIsNotApplied) {
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  const TTaskSchedulerItem& item = OnlyItem();
  Tasks().RemoveTask(kFolder, L"FamilySafetyMonitor");
  EXPECT_EQ(item.Status(), tssUnknown);
  EXPECT_FALSE(item.Apply(pmPatch));
  EXPECT_FALSE(item.Apply(pmUnpatch));
}

TEST_F(TaskSchedulerPatcherTest, FolderThatVanishedReadsUnknown) {
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  const TTaskSchedulerItem& item = OnlyItem();
  TMemoryMachine other;
  TTaskSchedulerPatcher elsewhere(other.TaskScheduler(), kFolder);
  const TTaskSchedulerItem orphan(item.Name(), &elsewhere);
  EXPECT_EQ(orphan.Status(), tssUnknown);
  EXPECT_FALSE(orphan.Apply(pmPatch));
}

TEST_F(TaskSchedulerPatcherTest, OneTaskGivesOneItemEvenWhenWantedTwice) {
  FFolder.Add(L"familysafetymonitor");
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  FFolder.RenderItems();
  EXPECT_EQ(ItemNames(), (std::vector<std::wstring>{L"FamilySafetyMonitor"}));
  FFolder.RenderItems();
  EXPECT_EQ(FFolder.Items().size(), 1u) << "rebuilt, not appended";
}

TEST_F(TaskSchedulerPatcherTest, UnreachableSchedulerRaisesFromEveryOperation) {
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  // An item of its own: the failing RenderItems below frees the folder's items.
  const TTaskSchedulerItem item(L"FamilySafetyMonitor", &FFolder);
  const struct {
    const char* Label;
    void (TMemoryTaskScheduler::*Fail)(uint32_t);
    uint32_t Code;
    std::string Expected;
  } cases[] = {
      {"create", &TMemoryTaskScheduler::FailCreate, HResult::ClassNotRegistered,
       "CoCreateInstance " + std::to_string(HResult::ClassNotRegistered)},
      {"connect", &TMemoryTaskScheduler::FailConnect, HResult::AccessDenied,
       "ITaskService::Connect " + std::to_string(HResult::AccessDenied)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    (Tasks().*c.Fail)(c.Code);
    EXPECT_EQ(ErrorOf([&] { (void)item.Status(); }), c.Expected);
    EXPECT_EQ(ErrorOf([&] { (void)item.Apply(pmPatch); }), c.Expected);
    EXPECT_EQ(ErrorOf([&] { FFolder.RenderItems(); }), c.Expected);
    EXPECT_TRUE(FFolder.Items().empty());
    Tasks().ClearFaults();
    FFolder.RenderItems();
  }
}

TEST_F(TaskSchedulerPatcherTest, UnreadableCollectionRaisesAndLeavesNoItems) {
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  Tasks().FailGetTasks(kFolder, HResult::AccessDenied);
  EXPECT_EQ(ErrorOf([&] { FFolder.RenderItems(); }),
            "ITaskFolder::GetTasks " + std::to_string(HResult::AccessDenied));
  EXPECT_TRUE(FFolder.Items().empty());
}

TEST_F(TaskSchedulerPatcherTest, RefusedEnabledWriteRaisesNamingTheTask) {
  Tasks().AddTask(kFolder, L"FamilySafetyRefresh");
  Tasks().FailSetEnabled(kFolder, L"FamilySafetyRefresh", HResult::AccessDenied);
  const TTaskSchedulerItem& item = OnlyItem();
  try {
    (void)item.Apply(pmPatch);
    ADD_FAILURE() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.Call(), "IRegisteredTask::put_Enabled");
    EXPECT_EQ(error.Code(), HResult::AccessDenied);
    EXPECT_NE(std::string(error.what()).find("\\Microsoft\\Windows\\Shell\\FamilySafetyRefresh"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(item.Status(), tssEnabled);
}

TEST_F(TaskSchedulerPatcherTest, AnOperationOnItsOwnConnectsAndAsksTheFolderByName) {
  Tasks().AddTask(kFolder, L"Before");
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor");
  const TTaskSchedulerItem& item = OnlyItem();
  Tasks().ClearCalls();
  (void)item.Status();
  (void)item.Status();
  EXPECT_EQ(Tasks().Calls("Connect"), 2u);
  EXPECT_EQ(Tasks().Calls("GetTask"), 2u);
  EXPECT_EQ(Tasks().Calls("GetTasks"), 0u) << "no walk of the folder to find one task";
  EXPECT_EQ(Tasks().Calls("get_Name"), 0u);
}

// A run keeps one session: it connects once and opens each folder once, yet every status is
// read from the scheduler when asked, and every listing reads the folder again.
TEST_F(TaskSchedulerPatcherTest, OneSessionServesARunAndStillReadsEveryStatusAnew) {
  const std::wstring otherPath = L"\\Microsoft\\Windows\\Autochk";
  TTaskSchedulerPatcher other(FMachine.TaskScheduler(), otherPath);
  other.Add(L"Proxy");
  Tasks().AddTask(kFolder, L"FamilySafetyMonitor", true);
  Tasks().AddTask(otherPath, L"Proxy", true);
  Tasks().ClearCalls();
  {
    const auto session = FMachine.TaskScheduler().Connect();
    FFolder.RenderItems(*session);
    other.RenderItems(*session);
    ASSERT_EQ(ItemNames(), (std::vector<std::wstring>{L"FamilySafetyMonitor"}));
    const TTaskSchedulerItem& item = *FFolder.Items()[0];
    const TTaskSchedulerItem& proxy = *other.Items().at(0);
    EXPECT_EQ(item.Status(*session), tssEnabled);
    EXPECT_TRUE(item.Apply(pmPatch, *session));
    EXPECT_EQ(item.Status(*session), tssDisabled) << "read after the change";
    Tasks().AddTask(kFolder, L"FamilySafetyMonitor", true);
    EXPECT_EQ(item.Status(*session), tssEnabled) << "a change made elsewhere is seen";
    EXPECT_EQ(proxy.Status(*session), tssEnabled);
    Tasks().RemoveTask(otherPath, L"Proxy");
    EXPECT_EQ(proxy.Status(*session), tssUnknown);
    EXPECT_FALSE(proxy.Apply(pmPatch, *session));
    Tasks().AddTask(kFolder, L"FamilySafetyRefresh");
    FFolder.RenderItems(*session);
    EXPECT_EQ(FFolder.Items().size(), 2u) << "the folder's list is read again";
  }
  EXPECT_EQ(Tasks().Calls("Connect"), 1u);
  EXPECT_EQ(Tasks().Calls("GetTasks"), 3u);
  // Five asked by the items, four with the walks (once per wanted task each).
  EXPECT_EQ(Tasks().Calls("get_Enabled"), 9u);
}

}  // namespace
