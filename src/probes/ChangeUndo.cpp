#include "ChangeUndo.h"

#include <algorithm>
#include <map>

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/UserHive.h"

namespace {

std::wstring Trimmed(std::wstring_view path) {
  size_t start = 0;
  while (start < path.size() && path[start] == L'\\') ++start;
  size_t end = path.size();
  while (end > start && path[end - 1] == L'\\') --end;
  return UpperAscii(path.substr(start, end - start));
}

std::wstring ValueId(TRegistryRoot root, std::wstring_view path, std::wstring_view name) {
  return RegRootName(root) + L"\\" + Trimmed(path) + L"|" + UpperAscii(name);
}

std::wstring KeyId(TRegistryRoot root, std::wstring_view path) {
  return RegRootName(root) + L"\\" + Trimmed(path);
}

std::wstring TaskId(std::wstring_view folder, std::wstring_view name) {
  return Trimmed(folder) + L"|" + UpperAscii(name);
}

// "HKLM\path", "HKCU\path", or "HKU\SID\path" for a per-user key whose account is known.
std::wstring KeyWords(const TJournalChange& change) {
  if (change.Root == TRegistryRoot::CurrentUser && !change.User.empty()) {
    return L"HKU\\" + UsersPath(change.User, change.Path);
  }
  return RegRootName(change.Root) + L"\\" + change.Path;
}

// Where the record's key is on this registry: a per-user key in its account's hive, whichever
// account this run's per-user values go to. An account whose hive is not loaded fails the record:
// its values cannot be seen, and an absent value must not pass for one put back.
TUserKeyAddress AddressOf(IRegistry& registry, const TJournalChange& change,
                          const TUndoItem& item) {
  if (change.Root != TRegistryRoot::CurrentUser) return {change.Root, change.Path};
  TUserKeyAddress where = UserKeyAddress(registry, change.User, change.Path);
  if (where.Root == TRegistryRoot::Users &&
      !RegKeyExists(registry, TRegistryRoot::Users, change.User, RegAccess::Wow64_64Key)) {
    throw EOSError(item.Subject, "RegOpenKeyExW", WinError::FileNotFound,
                   "the hive of the account " + ToUtf8(change.User) +
                       " is not loaded (its user is not signed in); undo with --user all loads "
                       "it");
  }
  return where;
}

TUndoOutcome Act(TUndoOutcome decided, bool dryRun) {
  return decided == TUndoOutcome::Restored && dryRun ? TUndoOutcome::WouldRestore : decided;
}

void UndoValue(IRegistry& registry, const TUndoStep& step, const TUndoRequest& request,
               TUndoItem& item) {
  const TJournalChange& target = step.Target;
  const TUserKeyAddress where = AddressOf(registry, target, item);
  const uint32_t rights = RegAccess::QueryValue | RegAccess::SetValue | target.View;
  TRegKey key;
  const uint32_t opened = OpenRegKey(registry, where.Root, where.Path, rights, key);
  if (opened != WinError::Success && opened != WinError::FileNotFound) {
    throw EOSError(item.Subject, "RegOpenKeyExW", opened);
  }
  std::optional<TRegValue> current;
  if (key) {
    TRegValue stored;
    const uint32_t rc = key.Query(target.Name, stored);
    if (rc == WinError::Success) {
      current = std::move(stored);
    } else if (rc != WinError::FileNotFound) {
      throw EOSError(item.Subject, "RegQueryValueExW", rc);
    }
  }
  item.Now = RegValueWords(current);
  item.Restore = RegValueWords(target.Before);
  item.Outcome = DecideUndo(current == target.Before, current == target.After, step.ExpectedKnown,
                            request.Force, request.DryRun);
  if (item.Outcome != TUndoOutcome::Restored) return;
  if (!target.Before) {
    const uint32_t rc = registry.DeleteValue(key.Get(), target.Name);
    if (rc != WinError::Success) throw EOSError(item.Subject, "RegDeleteValueW", rc);
    return;
  }
  if (!key) {
    const uint32_t rc = CreateRegKey(registry, where.Root, where.Path, rights, key);
    if (rc != WinError::Success) throw EOSError(item.Subject, "RegCreateKeyExW", rc);
  }
  const uint32_t rc = key.Set(target.Name, target.Before->Type, target.Before->Data);
  if (rc != WinError::Success) throw EOSError(item.Subject, "RegSetValueExW", rc);
}

void UndoKey(IRegistry& registry, const TUndoStep& step, const TUndoRequest& request,
             TUndoItem& item) {
  const TJournalChange& target = step.Target;
  const TUserKeyAddress where = AddressOf(registry, target, item);
  const bool exists = RegKeyExists(registry, where.Root, where.Path, target.View);
  item.Now = exists ? "present" : "absent";
  item.Restore = "absent";
  if (!exists) {
    item.Outcome = TUndoOutcome::Already;
    return;
  }
  if (request.DryRun) {
    item.Outcome = TUndoOutcome::WouldRestore;
    return;
  }
  const uint32_t rc = registry.DeleteEmptyKey(where.Root, where.Path, target.View);
  if (rc == WinError::Success || rc == WinError::FileNotFound) {
    item.Outcome = rc == WinError::Success ? TUndoOutcome::Restored : TUndoOutcome::Already;
  } else if (rc == WinError::DirNotEmpty) {
    item.Outcome = TUndoOutcome::NotEmpty;
  } else {
    throw EOSError(item.Subject, "RegDeleteKeyExW", rc);
  }
}

void UndoService(IServiceControl& services, const TUndoStep& step, const TUndoRequest& request,
                 TUndoItem& item) {
  const TJournalChange& target = step.Target;
  const auto manager = services.OpenManager();
  const std::optional<TServiceConfig> config = manager->QueryService(target.Name);
  if (!config) throw EOSError(item.Subject, "OpenServiceW", WinError::ServiceDoesNotExist);
  if (!config->StartType) throw EOSError(item.Subject, "QueryServiceConfigW", config->ConfigError);
  const uint32_t current = *config->StartType;
  item.Now = StartTypeWords(current);
  item.Restore = StartTypeWords(target.StateBefore);
  item.Outcome = DecideUndo(current == target.StateBefore, current == target.StateAfter,
                            step.ExpectedKnown, request.Force, request.DryRun);
  if (item.Outcome == TUndoOutcome::Restored) {
    manager->ChangeStartType(target.Name, target.StateBefore);
  }
}

void UndoTask(ITaskScheduler& scheduler, const TUndoStep& step, const TUndoRequest& request,
              TUndoItem& item) {
  const TJournalChange& target = step.Target;
  const auto session = scheduler.Connect();
  IScheduledTask* task = nullptr;
  if (session->OpenFolder(target.Path)) {
    const long count = session->TaskCount();
    for (long i = 1; i <= count && !task; ++i) {
      IScheduledTask& candidate = session->Task(i);
      if (SameTextAscii(candidate.Name(), target.Name)) task = &candidate;
    }
  }
  if (!task) throw EOSError(item.Subject, "GetTask", HResult::FileNotFound);
  const uint32_t current = task->Enabled() ? 1 : 0;
  item.Now = EnabledWords(current);
  item.Restore = EnabledWords(target.StateBefore);
  item.Outcome = DecideUndo(current == target.StateBefore, current == target.StateAfter,
                            step.ExpectedKnown, request.Force, request.DryRun);
  if (item.Outcome == TUndoOutcome::Restored) task->SetEnabled(target.StateBefore != 0);
}

}  // namespace

std::string RegValueWords(const std::optional<TRegValue>& value) {
  if (!value) return "absent";
  uint32_t number = 0;
  if (value->Type == RegType::Dword && DecodeRegDword(value->Data, number)) {
    return std::to_string(number);
  }
  if (value->Type == RegType::Sz || value->Type == RegType::ExpandSz) {
    return "\"" + ToUtf8(DecodeRegString(value->Data)) + "\"";
  }
  return "type " + std::to_string(value->Type) + ", " + std::to_string(value->Data.size()) +
         " bytes";
}

std::string StartTypeWords(uint32_t startType) {
  switch (startType) {
    case SvcStart::Boot:
      return "boot";
    case SvcStart::System:
      return "system";
    case SvcStart::Auto:
      return "automatic";
    case SvcStart::Demand:
      return "manual";
    case SvcStart::Disabled:
      return "disabled";
    default:
      return "start type " + std::to_string(startType);
  }
}

std::string EnabledWords(uint32_t enabled) { return enabled ? "enabled" : "disabled"; }

std::string ChangeSubjectWords(const TJournalChange& change) {
  switch (change.Kind) {
    case TJournalKind::Value:
      return ToUtf8(KeyWords(change) + L"\\" + change.Name) + " (" + RegistryViewName(change.View) +
             ")";
    case TJournalKind::Key:
      return "key " + ToUtf8(KeyWords(change)) + " (" + RegistryViewName(change.View) + ")";
    case TJournalKind::Service:
      return ServiceSubject(change.Name);
    case TJournalKind::Task:
      return TaskSubject(change.Path, change.Name);
    case TJournalKind::Run:
    case TJournalKind::Failed:
      break;
  }
  return {};
}

TUndoCatalogue::TUndoCatalogue(const TRegistryPatcherList& registry,
                               const TTaskSchedulerPatcherList& folders,
                               const TServicesPatcher& services) {
  for (const auto& probe : registry) {
    for (const auto& patch : probe->Patchs()) {
      const std::wstring path = patch->RelativeKeyPath();
      FValues.insert(ValueId(patch->Root(), path, patch->ValueName()));
      // The key and the keys above it that creating it may have made; never a key at the top of
      // a hive ("SOFTWARE").
      for (std::wstring at = Trimmed(path); at.find(L'\\') != std::wstring::npos;
           at = at.substr(0, at.rfind(L'\\'))) {
        FKeys.insert(KeyId(patch->Root(), at));
      }
    }
  }
  for (const auto& folder : folders) {
    for (const auto& name : folder->Names()) FTasks.insert(TaskId(folder->Path(), name));
  }
  for (const auto& name : services.Names()) FServices.insert(UpperAscii(name));
}

bool TUndoCatalogue::Allows(const TJournalChange& change) const {
  switch (change.Kind) {
    case TJournalKind::Value:
      return FValues.count(ValueId(change.Root, change.Path, change.Name)) != 0;
    case TJournalKind::Key:
      return FKeys.count(KeyId(change.Root, change.Path)) != 0;
    case TJournalKind::Service:
      return FServices.count(UpperAscii(change.Name)) != 0;
    case TJournalKind::Task:
      return FTasks.count(TaskId(change.Path, change.Name)) != 0;
    case TJournalKind::Run:
    case TJournalKind::Failed:
      break;
  }
  return false;
}

namespace {

// The run "undo" takes, and the run it then undoes (see TUndoPlan).
void ResolveLast(const TJournalContents& contents, const TUndoRequest& request, TUndoPlan& plan) {
  std::set<uint64_t> changed;
  for (const auto& change : contents.Changes) changed.insert(change.Run);
  // Cut short before changing anything, then passed over by an undo that ended.
  std::set<uint64_t> passed;
  for (const auto& run : contents.Runs) {
    if (run.Ended && run.Undoes && changed.count(run.Id) == 0) passed.insert(*run.Undoes);
  }
  const TJournalRun* last = nullptr;
  for (const auto& run : contents.Runs) {
    const bool changes = changed.count(run.Id) != 0;
    if (!changes && (run.Ended || passed.count(run.Id) != 0)) continue;
    if (!last || run.Id > last->Id) last = &run;
  }
  if (!last) return;
  if (last->Undoes && (!last->Ended || request.Force)) {
    plan.Finishing = last->Id;
    if (*last->Undoes == 0) {
      plan.ToOriginal = true;
    } else {
      plan.RunId = *last->Undoes;
    }
    return;
  }
  plan.RunId = last->Id;
  if (changed.count(last->Id) == 0) {
    plan.Note = "run " + std::to_string(last->Id) +
                " was cut short before it changed anything: there is nothing of it to put back";
  }
}

}  // namespace

TUndoPlan PlanUndo(const TJournalContents& contents, const TUndoRequest& request) {
  TUndoPlan plan;
  const std::set<uint64_t> failed(contents.FailedSeqs.begin(), contents.FailedSeqs.end());
  std::vector<const TJournalChange*> made;
  for (const auto& change : contents.Changes) {
    if (failed.count(change.Seq) == 0) made.push_back(&change);
  }
  // For each subject in order of first appearance: the first and the last change.
  std::map<std::wstring, size_t> index;
  const auto merge = [&](const TJournalChange& change, bool first) {
    const std::wstring subject = JournalSubject(change);
    auto found = index.find(subject);
    if (found == index.end()) {
      if (!first) return;
      index.emplace(subject, plan.Steps.size());
      plan.Steps.push_back({change, true, true});
      return;
    }
    TJournalChange& target = plan.Steps[found->second].Target;
    target.After = change.After;
    target.StateAfter = change.StateAfter;
    plan.Steps[found->second].ExpectedKnown = true;
  };

  if (request.Scope == TUndoScope::Run) {
    // A run trimmed from the history keeps some of its changes, not its entry: it cannot be
    // undone on its own any more.
    const bool known = std::any_of(contents.Runs.begin(), contents.Runs.end(),
                                   [&](const TJournalRun& run) { return run.Id == request.RunId; });
    if (!known) {
      plan.Error = "there is no run " + std::to_string(request.RunId) + " in the change journal";
      return plan;
    }
    plan.RunId = request.RunId;
  } else if (request.Scope == TUndoScope::ToOriginal) {
    plan.ToOriginal = true;
  } else {
    ResolveLast(contents, request, plan);
  }

  if (plan.ToOriginal) {
    for (const auto& original : contents.Originals) {
      merge(original, true);
      // What Stillmark left there is only known from the runs the history still holds.
      plan.Steps.back().ExpectedKnown = false;
    }
    // A subject missing from the originals (the file lost or damaged): its first record in the
    // runs holds its first state (trimming keeps it), unless version 1 trimmed it away.
    for (const auto& change : contents.Changes) {
      if (index.count(JournalSubject(change)) != 0) continue;
      merge(change, true);
      plan.Steps.back().ExpectedKnown = false;
      plan.Steps.back().TargetKnown = contents.Version1Carried.count(change.Seq) == 0;
    }
    for (const TJournalChange* change : made) merge(*change, false);
  } else if (plan.RunId) {
    for (const TJournalChange* change : made) {
      if (change->Run == *plan.RunId) merge(*change, true);
    }
    for (const auto& run : contents.Runs) {
      if (run.Id == *plan.RunId && !run.EntryRead) {
        plan.Unread.push_back("the entry of run " + std::to_string(run.Id) +
                              " could not be read; its changes that could were put back");
      }
    }
    for (const auto& problem : contents.Problems) {
      if (std::find(problem.NearRuns.begin(), problem.NearRuns.end(), *plan.RunId) !=
          problem.NearRuns.end()) {
        plan.Unread.push_back(problem.Where + ", beside the records of run " +
                              std::to_string(*plan.RunId) +
                              ", could not be read: what it held was not put back");
      }
    }
  }
  std::reverse(plan.Steps.begin(), plan.Steps.end());
  return plan;
}

TUndoOutcome DecideUndo(bool currentIsTarget, bool currentIsExpected, bool expectedKnown,
                        bool force, bool dryRun) {
  if (currentIsTarget) return TUndoOutcome::Already;
  if ((expectedKnown && currentIsExpected) || force) {
    return Act(TUndoOutcome::Restored, dryRun);
  }
  return TUndoOutcome::ChangedSince;
}

TUndoResult RunUndo(IPlatform& platform, const TUndoCatalogue& catalogue,
                    const TJournalContents& contents, const TUndoRequest& request) {
  TUndoResult result;
  for (const auto& problem : contents.Problems) result.Problems.push_back(problem.Where);
  TUndoPlan plan = PlanUndo(contents, request);
  result.RunId = plan.RunId;
  result.ToOriginal = plan.ToOriginal;
  result.Finishing = plan.Finishing;
  result.Unread = std::move(plan.Unread);
  result.Note = std::move(plan.Note);
  result.Error = std::move(plan.Error);
  if (!result.Error.empty() || (!result.RunId && !result.ToOriginal)) return result;
  TChangeJournal* journal = platform.ChangeJournal();
  if (journal && !request.DryRun) {
    // Before the first change: an undo cut short is then finished by the next, not undone.
    try {
      journal->RecordUndoes(result.ToOriginal ? 0 : *result.RunId);
    } catch (const EJournalError& error) {
      result.Error = error.what();
      return result;
    }
  }
  for (const TUndoStep& step : plan.Steps) {
    TUndoItem item;
    item.Target = step.Target;
    item.Subject = ChangeSubjectWords(step.Target);
    if (!catalogue.Allows(step.Target)) {
      item.Outcome = TUndoOutcome::Outside;
      result.Items.push_back(std::move(item));
      continue;
    }
    if (!step.TargetKnown) {
      item.Outcome = TUndoOutcome::Failed;
      item.Error =
          "its state before Stillmark's first change is in neither originals.log nor runs.log";
      result.Items.push_back(std::move(item));
      continue;
    }
    try {
      switch (step.Target.Kind) {
        case TJournalKind::Value:
          UndoValue(platform.Registry(), step, request, item);
          break;
        case TJournalKind::Key:
          UndoKey(platform.Registry(), step, request, item);
          break;
        case TJournalKind::Service:
          UndoService(platform.Services(), step, request, item);
          break;
        case TJournalKind::Task:
          UndoTask(platform.TaskScheduler(), step, request, item);
          break;
        case TJournalKind::Run:
        case TJournalKind::Failed:
          break;
      }
    } catch (const std::exception& error) {
      item.Outcome = TUndoOutcome::Failed;
      item.Error = error.what();
    }
    result.Items.push_back(std::move(item));
  }
  return result;
}

const char* UndoOutcomeWord(TUndoOutcome outcome) {
  switch (outcome) {
    case TUndoOutcome::Restored:
      return "restored";
    case TUndoOutcome::WouldRestore:
      return "would-restore";
    case TUndoOutcome::Already:
      return "already";
    case TUndoOutcome::ChangedSince:
      return "changed-since";
    case TUndoOutcome::NotEmpty:
      return "not-empty";
    case TUndoOutcome::Outside:
      return "outside";
    case TUndoOutcome::Failed:
      break;
  }
  return "failed";
}

bool UndoOutcomeFails(TUndoOutcome outcome) {
  return outcome == TUndoOutcome::ChangedSince || outcome == TUndoOutcome::Failed;
}
