#include "UntTaskSchedulerPatcherObject.h"

#include <algorithm>

#include "platform/TextConvert.h"

TTaskSchedulerItem::TTaskSchedulerItem(std::wstring AName, TTaskSchedulerPatcher* AOwner)
    : FOwner(AOwner), FName(std::move(AName)) {}

IScheduledTask* TTaskSchedulerItem::FindTask(ITaskSchedulerSession& ASession) const {
  if (!FOwner || !ASession.OpenFolder(FOwner->Path())) return nullptr;
  // The folder finds the task by name itself: no walk of its whole collection.
  return ASession.FindTask(FName);
}

TTaskSchedulerStatus TTaskSchedulerItem::StatusOf(IScheduledTask* ATask) {
  if (!ATask) return tssUnknown;
  return ATask->Enabled() ? tssEnabled : tssDisabled;
}

bool TTaskSchedulerItem::ApplyTo(IScheduledTask& ATask, TTaskSchedulerStatus AStatus,
                                 TPatchMode APatchMode) {
  if (APatchMode == pmPatch && AStatus == tssEnabled) {
    ATask.SetEnabled(false);
    return true;
  }
  if (APatchMode == pmUnpatch && AStatus == tssDisabled) {
    ATask.SetEnabled(true);
    return true;
  }
  return false;
}

TTaskSchedulerStatus TTaskSchedulerItem::ListedStatus() const {
  if (FListedError) std::rethrow_exception(FListedError);
  return FListedStatus;
}

TTaskSchedulerStatus TTaskSchedulerItem::Status() const {
  if (!FOwner) return tssUnknown;
  // The session owns the task found and releases it before COM is left.
  const auto session = FOwner->Scheduler().Connect();
  return Status(*session);
}

TTaskSchedulerStatus TTaskSchedulerItem::Status(ITaskSchedulerSession& ASession) const {
  return StatusOf(FindTask(ASession));
}

bool TTaskSchedulerItem::Apply(TPatchMode APatchMode) const {
  if (!FOwner) return false;
  const auto session = FOwner->Scheduler().Connect();
  return Apply(APatchMode, *session);
}

bool TTaskSchedulerItem::Apply(TPatchMode APatchMode, ITaskSchedulerSession& ASession) const {
  IScheduledTask* task = FindTask(ASession);
  return task && ApplyTo(*task, StatusOf(task), APatchMode);
}

TTaskSchedulerPatcher::TTaskSchedulerPatcher(ITaskScheduler& scheduler, std::wstring APath)
    : FScheduler(scheduler), FPath(std::move(APath)) {}

void TTaskSchedulerPatcher::Add(std::wstring AName) { FNames.push_back(std::move(AName)); }

bool TTaskSchedulerPatcher::IsWanted(const std::wstring& name) const {
  return std::any_of(FNames.begin(), FNames.end(),
                     [&](const std::wstring& wanted) { return SameTextAscii(wanted, name); });
}

void TTaskSchedulerPatcher::RenderItems() {
  FItems.clear();
  const auto session = FScheduler.Connect();
  RenderItems(*session);
}

void TTaskSchedulerPatcher::RenderItems(ITaskSchedulerSession& ASession) {
  FItems.clear();
  std::vector<std::unique_ptr<TTaskSchedulerItem>> items;
  if (!ASession.OpenFolder(FPath)) return;
  const long count = ASession.TaskCount();
  for (long i = 1; i <= count; ++i) {
    IScheduledTask& task = ASession.Task(i);
    std::wstring name = task.Name();
    if (!IsWanted(name)) continue;
    auto item = std::make_unique<TTaskSchedulerItem>(std::move(name), this);
    item->SetDescription(task.Description());
    // Read with the walk, so that a listing need not find the task again.
    try {
      item->FListedStatus = TTaskSchedulerItem::StatusOf(&task);
    } catch (const std::exception&) {
      item->FListedError = std::current_exception();
    }
    items.push_back(std::move(item));
  }
  FItems = std::move(items);
}
