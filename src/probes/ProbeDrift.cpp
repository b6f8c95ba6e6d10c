#include "ProbeDrift.h"

#include <algorithm>
#include <map>
#include <set>

#include "probes/ChangeUndo.h"

namespace {

TLiveSubject ReadValue(size_t AProbe, const TRegistryPatch& APatch, uint32_t AView) {
  TLiveSubject live;
  live.Probe = AProbe;
  live.Address = JournalAddressOf(APatch, AView);
  live.Address.After = APatch.ValueFor(pmPatch);
  const TValueView view = ReadValueView(APatch, AView);
  live.Readable = view.Error.empty();
  live.Off = view.State == TValueState::Patched;
  live.Now = live.Readable ? RegValueWords(view.Reading.Value) : view.Error;
  return live;
}

TLiveSubject ReadTask(size_t AProbe, const TProbeTarget& ATarget, TProbeConnections& AConnections) {
  TLiveSubject live;
  live.Probe = AProbe;
  live.Address.Kind = TJournalKind::Task;
  live.Address.Path = ATarget.Folder->Path();
  live.Address.Name = ATarget.TaskName;
  live.Address.StateAfter = 0;
  const TTaskSchedulerItem item(ATarget.TaskName, ATarget.Folder);
  const TTaskSchedulerStatus status = TTaskSchedulerItem::StatusOf(
      item.FindTask(AConnections.Scheduler(ATarget.Folder->Scheduler())));
  live.Readable = status != tssUnknown;
  live.Off = status == tssDisabled;
  live.Now = live.Readable ? EnabledWords(status == tssEnabled ? 1 : 0) : "not installed";
  return live;
}

TLiveSubject ReadService(size_t AProbe, const TProbeTarget& ATarget,
                         TProbeConnections& AConnections) {
  TLiveSubject live;
  live.Probe = AProbe;
  live.Address.Kind = TJournalKind::Service;
  live.Address.Name = ATarget.ServiceName;
  live.Address.StateAfter = SvcStart::Disabled;
  const std::optional<TServiceConfig> config =
      AConnections.ServiceManager(*ATarget.Services).QueryService(ATarget.ServiceName);
  live.Readable = config && config->StartType;
  live.Off = live.Readable && *config->StartType == SvcStart::Disabled;
  live.Now = live.Readable ? StartTypeWords(*config->StartType) : "not installed";
  return live;
}

// Whether the change left the subject as a fix does.
bool SwitchedOff(const TJournalChange& AChange, const TJournalChange& AFixed) {
  if (AChange.Kind == TJournalKind::Value) return AChange.After == AFixed.After;
  return AChange.StateAfter == AFixed.StateAfter;
}

// A value a listing created with its default, where there was none: Stillmark filling in what
// the system assumed anyway, not a choice of the user's. (An unfix never creates a value.)
bool FilledIn(const TJournalChange& AChange, const TJournalChange& AFixed) {
  return AChange.Kind == TJournalKind::Value && !AChange.Before && AChange.After &&
         AChange.After != AFixed.After;
}

std::string SetWords(const TJournalChange& AChange) {
  switch (AChange.Kind) {
    case TJournalKind::Value:
      return RegValueWords(AChange.After);
    case TJournalKind::Service:
      return StartTypeWords(AChange.StateAfter);
    case TJournalKind::Task:
      return EnabledWords(AChange.StateAfter);
    default:
      break;
  }
  return {};
}

}  // namespace

std::vector<TLiveSubject> ReadLiveSubjects(std::span<const TProbeTarget> AProbes,
                                           TProbeConnections& AConnections) {
  std::vector<TLiveSubject> subjects;
  for (size_t i = 0; i < AProbes.size(); ++i) {
    const TProbeTarget& target = AProbes[i];
    if (target.Registry) {
      for (const auto& patch : target.Registry->Patchs()) {
        // A key both views share holds one value: it is read once.
        const bool oneKey = !Wow64RedirectedPath(patch->Root(), patch->RelativeKeyPath());
        for (const uint32_t view : kRegistryViews) {
          if (oneKey && view != RegAccess::Wow64_64Key) continue;
          subjects.push_back(ReadValue(i, *patch, view));
        }
      }
      continue;
    }
    try {
      if (target.Folder) {
        subjects.push_back(ReadTask(i, target, AConnections));
      } else if (target.Services) {
        subjects.push_back(ReadService(i, target, AConnections));
      }
    } catch (const std::exception& error) {
      // The scheduler or the service manager could not be reached: nothing of it can be told.
      TLiveSubject unread;
      unread.Probe = i;
      unread.Readable = false;
      unread.Now = error.what();
      subjects.push_back(std::move(unread));
    }
  }
  return subjects;
}

std::vector<TDriftItem> FindDrift(const TJournalContents& AContents,
                                  std::span<const TLiveSubject> ALive) {
  const std::set<uint64_t> failed(AContents.FailedSeqs.begin(), AContents.FailedSeqs.end());
  std::set<uint64_t> undoRuns;
  for (const auto& run : AContents.Runs) {
    if (run.Undoes) undoRuns.insert(run.Id);
  }
  // Every change made to each subject, oldest first.
  std::map<std::wstring, std::vector<const TJournalChange*>> made;
  for (const auto& change : AContents.Changes) {
    if (change.Kind == TJournalKind::Key || failed.count(change.Seq) != 0) continue;
    made[JournalSubject(change)].push_back(&change);
  }
  std::vector<TDriftItem> drift;
  for (const TLiveSubject& live : ALive) {
    if (!live.Readable || live.Off) continue;
    const auto found = made.find(JournalSubject(live.Address));
    if (found == made.end()) continue;
    const TJournalChange* last = nullptr;
    for (auto it = found->second.rbegin(); it != found->second.rend() && !last; ++it) {
      if (!FilledIn(**it, live.Address)) last = *it;
    }
    if (!last || undoRuns.count(last->Run) != 0 || !SwitchedOff(*last, live.Address)) continue;
    TDriftItem item;
    item.Probe = live.Probe;
    item.Address = live.Address;
    item.Subject = ChangeSubjectWords(live.Address);
    item.Set = SetWords(*last);
    item.Now = live.Now;
    item.Run = last->Run;
    drift.push_back(std::move(item));
  }
  return drift;
}

uint64_t DriftFingerprint(std::span<const TDriftItem> ADrift) {
  std::vector<std::wstring> subjects;
  for (const auto& item : ADrift) subjects.push_back(JournalSubject(item.Address));
  std::sort(subjects.begin(), subjects.end());
  // FNV-1a, 64 bits, over the subjects with a separator between them.
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](uint32_t unit) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (unit >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  for (const auto& subject : subjects) {
    for (const wchar_t c : subject) mix(static_cast<uint32_t>(c));
    mix(0);
  }
  return subjects.empty() ? 0 : hash;
}
