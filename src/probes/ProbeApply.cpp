#include "ProbeApply.h"

#include <stdexcept>

#include "platform/ChangeJournal.h"
#include "platform/TextConvert.h"

namespace {

// A registry probe's views, read and decided; nothing written yet.
struct TRegistryPlan {
  std::vector<TPlannedValue> Views;
  std::vector<std::string> Errors;  // views that could not be read
};

// Each value in each view on its own: a view that does not hold the requested value is written,
// whatever the others hold; a value that cannot be read or written fails the probe but does not
// stop its other values. A key both views share (not redirected) is one key: written once.
TRegistryPlan PlanRegistry(const TRegistryPatcher& AProbe, const TApplyRun& ARun) {
  TRegistryPlan plan;
  for (const auto& patch : AProbe.Patchs()) {
    const bool oneKey = !Wow64RedirectedPath(patch->Root(), patch->RelativeKeyPath());
    bool writing = false;
    for (const uint32_t view : kRegistryViews) {
      if (oneKey && writing) continue;
      // A dry run reads with read rights only: it must not need the rights to write.
      if (ARun.OnlyValues && !ARun.OnlyValues(JournalAddressOf(*patch, view))) continue;
      TPlannedValue planned = PlanValue(*patch, view, ARun.Mode, ARun.DryRun);
      if (!planned.Change.Before.Error.empty()) {
        plan.Errors.push_back(planned.Change.Before.Error);
        continue;
      }
      writing = writing || planned.NeedsWrite();
      plan.Views.push_back(std::move(planned));
    }
  }
  return plan;
}

// The journal's record of a planned write, as the journalling registry will see it made.
TJournalChange JournalChangeOf(const TPlannedValue& APlanned) {
  TJournalChange change = JournalAddressOf(*APlanned.Patch, APlanned.View);
  change.Before = APlanned.Change.Before.Reading.Value;
  change.After = APlanned.Patch->ValueFor(APlanned.Mode);
  return change;
}

// Writes what the plan needs (a dry run only lists it) and reads each write back.
TApplyResult CommitRegistry(TRegistryPlan& APlan, const TApplyRun& ARun, TProbeApplied& AApplied) {
  const TValueState wanted = ARun.Mode == pmPatch ? TValueState::Patched : TValueState::Default;
  std::vector<std::string> errors = std::move(APlan.Errors);
  for (TPlannedValue& planned : APlan.Views) {
    if (!planned.NeedsWrite()) continue;
    const TRegistryPatch& patch = *planned.Patch;
    const TValueWrite write{&patch, planned.View, planned.Change.Before.Reading.Value,
                            patch.ValueFor(ARun.Mode)};
    if (ARun.DryRun) {
      AApplied.Writes.push_back(write);
      continue;
    }
    CommitValue(planned);
    const TViewChange& change = planned.Change;
    if (!change.WriteError.empty()) {
      errors.push_back(change.WriteError);
      continue;
    }
    AApplied.Writes.push_back(write);
    const TValueView& after = change.After;
    if (after.State != wanted) {
      errors.push_back(
          patch.Subject(planned.View) + " reads " +
          (after.Reading.Value ? ToUtf8(ValueText(*after.Reading.Value)) : std::string("absent")) +
          " after the change" + (after.Error.empty() ? "" : ": " + after.Error));
    }
  }
  if (!errors.empty()) {
    std::string text;
    for (const auto& error : errors) text += (text.empty() ? "" : "; ") + error;
    throw std::runtime_error(text);
  }
  if (AApplied.Writes.empty()) return TApplyResult::Already;
  return ARun.DryRun ? TApplyResult::WouldChange : TApplyResult::Changed;
}

// Tasks and services: enabled reads as unpatched, disabled as patched. Read once, changed only
// when it differs, read back once.
template <typename ReadEnabled, typename Change>
TApplyResult ApplyItem(ReadEnabled&& AReadEnabled, Change&& AChange, const std::string& AWhat,
                       const TApplyRun& ARun) {
  const std::optional<bool> enabled = AReadEnabled();
  if (!enabled) return TApplyResult::NotPresent;
  const bool wantEnabled = ARun.Mode == pmUnpatch;
  if (*enabled == wantEnabled) return TApplyResult::Already;
  if (ARun.DryRun) return TApplyResult::WouldChange;
  AChange(*enabled);
  const std::optional<bool> after = AReadEnabled();
  if (!after) throw std::runtime_error(AWhat + " went away during the change");
  if (*after != wantEnabled) {
    throw std::runtime_error(AWhat + " is still " + (*after ? "enabled" : "disabled") +
                             " after the change");
  }
  return TApplyResult::Changed;
}

// A task or a service.
TApplyResult ApplyItemProbe(const TProbeTarget& AProbe, const TApplyRun& ARun,
                            TProbeConnections& AConnections) {
  if (AProbe.Folder) {
    const TTaskSchedulerItem item(AProbe.TaskName, AProbe.Folder);
    // One task object for the step: read, changed and read back through it.
    IScheduledTask* task = item.FindTask(AConnections.Scheduler(AProbe.Folder->Scheduler()));
    return ApplyItem(
        [&]() -> std::optional<bool> {
          const TTaskSchedulerStatus status = TTaskSchedulerItem::StatusOf(task);
          if (status == tssUnknown) return std::nullopt;
          return status == tssEnabled;
        },
        [&](bool enabled) {
          (void)TTaskSchedulerItem::ApplyTo(*task, enabled ? tssEnabled : tssDisabled, ARun.Mode);
        },
        TaskSubject(AProbe.Folder->Path(), AProbe.TaskName), ARun);
  }
  if (AProbe.Services) {
    const TServicesItem item(*AProbe.Services, AProbe.ServiceName);
    IServiceManager& manager = AConnections.ServiceManager(item.Services());
    return ApplyItem(
        [&]() -> std::optional<bool> {
          const TServiceStatus status = item.Status(manager);
          if (status == ssUnknown) return std::nullopt;
          return status == ssEnabled;
        },
        [&](bool enabled) {
          (void)item.ApplyTo(enabled ? ssEnabled : ssDisabled, ARun.Mode, manager);
        },
        ServiceSubject(AProbe.ServiceName), ARun);
  }
  return TApplyResult::NotPresent;
}

}  // namespace

TJournalChange JournalAddressOf(const TRegistryPatch& APatch, uint32_t AView) {
  TJournalChange change;
  change.Kind = TJournalKind::Value;
  change.Root = APatch.Root();
  // A per-user value: the account whose hive this run writes, as the journalling registry names it.
  if (change.Root == TRegistryRoot::CurrentUser) change.User = APatch.Registry().CurrentUserSid();
  change.View = AView;
  change.Path = APatch.RelativeKeyPath();
  change.Name = APatch.ValueName();
  return change;
}

TProbeTarget TargetOf(const TProbeRef& AProbe) {
  TProbeTarget target;
  if (const auto* registry = std::get_if<TRegistryPatcher*>(&AProbe)) {
    target.Registry = *registry;
  } else if (const auto* task = std::get_if<TTaskSchedulerItem*>(&AProbe); task && *task) {
    target.Folder = (*task)->Owner();
    target.TaskName = (*task)->Name();
  } else if (const auto* service = std::get_if<TServicesItem*>(&AProbe); service && *service) {
    target.Services = &(*service)->Services();
    target.ServiceName = (*service)->ServiceName();
  }
  return target;
}

std::vector<TProbeApplied> ApplyProbes(std::span<const TProbeTarget> AProbes, const TApplyRun& ARun,
                                       IPlatform& APlatform, TProbeConnections& AConnections) {
  std::vector<TProbeApplied> applied(AProbes.size());
  // Every registry probe is read and decided first, so that all its writes go to the journal
  // with one flush before the first is made, rather than a flush for each.
  std::vector<std::optional<TRegistryPlan>> plans(AProbes.size());
  std::vector<TJournalChange> ahead;
  for (size_t i = 0; i < AProbes.size(); ++i) {
    if (!AProbes[i].Registry) continue;
    try {
      plans[i] = PlanRegistry(*AProbes[i].Registry, ARun);
    } catch (const std::exception& error) {
      applied[i].Result = TApplyResult::Failed;
      applied[i].Error = error.what();
      continue;
    }
    // A value whose key is still to be created is journalled after the key, when it is written:
    // undo, last change first, must take the value out before the key.
    for (const TPlannedValue& planned : plans[i]->Views) {
      if (planned.NeedsWrite() && planned.Key) ahead.push_back(JournalChangeOf(planned));
    }
  }
  if (TChangeJournal* journal = ARun.DryRun ? nullptr : APlatform.ChangeJournal()) {
    try {
      journal->RecordAhead(std::move(ahead));
    } catch (const EJournalError&) {
      // Nothing is changed then: each write raises the journal's error as it comes to it.
    }
  }

  for (size_t i = 0; i < AProbes.size(); ++i) {
    TProbeApplied& entry = applied[i];
    if (ARun.BeforeEach && !ARun.BeforeEach(i)) break;
    if (AProbes[i].Registry && !plans[i]) {
      if (ARun.AfterEach) ARun.AfterEach(i, entry);
      continue;
    }
    try {
      entry.Result = plans[i] ? CommitRegistry(*plans[i], ARun, entry)
                              : ApplyItemProbe(AProbes[i], ARun, AConnections);
    } catch (const std::exception& error) {
      entry.Result = TApplyResult::Failed;
      entry.Error = error.what();
    }
    if (ARun.AfterEach) ARun.AfterEach(i, entry);
  }
  return applied;
}
