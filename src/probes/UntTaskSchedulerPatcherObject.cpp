#include "UntTaskSchedulerPatcherObject.h"

#include <algorithm>

#include "platform/TextConvert.h"

namespace {

// The item's task in a session of its own: the first task of the folder whose name equals the
// item's, upper-cased; null when the folder or the task is not there.
IScheduledTask* FindTask(ITaskSchedulerSession& session, const std::wstring& folder,
                         const std::wstring& name) {
  if (!session.OpenFolder(folder)) return nullptr;
  const long count = session.TaskCount();
  const std::wstring wanted = UpperAscii(name);
  for (long i = 1; i <= count; ++i) {
    IScheduledTask& task = session.Task(i);
    if (UpperAscii(task.Name()) == wanted) return &task;
  }
  return nullptr;
}

}  // namespace

TTaskSchedulerItem::TTaskSchedulerItem(std::wstring AName, TTaskSchedulerPatcher* AOwner)
    : FOwner(AOwner), FName(std::move(AName)) {}

TTaskSchedulerStatus TTaskSchedulerItem::Status() const {
  if (!FOwner) return tssUnknown;
  // The session owns the task found and releases it before COM is left.
  const auto session = FOwner->Scheduler().Connect();
  IScheduledTask* task = FindTask(*session, FOwner->Path(), FName);
  if (!task) return tssUnknown;
  return task->Enabled() ? tssEnabled : tssDisabled;
}

bool TTaskSchedulerItem::Apply(TPatchMode APatchMode) const {
  if (!FOwner) return false;
  const auto session = FOwner->Scheduler().Connect();
  IScheduledTask* task = FindTask(*session, FOwner->Path(), FName);
  if (!task) return false;
  const bool enabled = task->Enabled();
  if (APatchMode == pmPatch && enabled) {
    task->SetEnabled(false);
    return true;
  }
  if (APatchMode == pmUnpatch && !enabled) {
    task->SetEnabled(true);
    return true;
  }
  return false;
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
  std::vector<std::unique_ptr<TTaskSchedulerItem>> items;
  {
    const auto session = FScheduler.Connect();
    if (!session->OpenFolder(FPath)) return;
    const long count = session->TaskCount();
    for (long i = 1; i <= count; ++i) {
      IScheduledTask& task = session->Task(i);
      std::wstring name = task.Name();
      if (!IsWanted(name)) continue;
      auto item = std::make_unique<TTaskSchedulerItem>(std::move(name), this);
      item->SetDescription(task.Description());
      items.push_back(std::move(item));
    }
  }
  FItems = std::move(items);
}
