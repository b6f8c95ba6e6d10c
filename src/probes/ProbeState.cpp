#include "ProbeState.h"

#include "platform/TextConvert.h"

namespace {

TProbeReading ItemReading(bool AInstalled, bool AEnabled) {
  TProbeReading reading;
  if (AInstalled) reading.State = AEnabled ? TProbeState::Unpatched : TProbeState::Patched;
  return reading;
}

}  // namespace

TProbeReading ReadRegistryProbe(const TRegistryPatcher& AProbe) {
  TProbeReading reading;
  bool allPatched = true;
  bool other = false;
  bool present = false;
  bool somePatched = false;
  for (const auto& patch : AProbe.Patchs()) {
    TRegistryValueReading value{patch.get(), {}};
    std::vector<uint32_t> stillOn;
    for (size_t i = 0; i < kRegistryViews.size(); ++i) {
      TValueView& view = value.Views[i];
      view = ReadValueView(*patch, kRegistryViews[i]);
      if (!view.Error.empty()) {
        reading.Error += (reading.Error.empty() ? "" : "; ") + view.Error;
      }
      present = present || view.Reading.Value || !view.Error.empty();
      allPatched = allPatched && view.State == TValueState::Patched;
      other = other || view.State == TValueState::Other;
      somePatched = somePatched || view.State == TValueState::Patched;
      if (view.State != TValueState::Patched) stillOn.push_back(kRegistryViews[i]);
    }
    // A key both views share is one key: named once.
    const bool oneKey = !Wow64RedirectedPath(patch->Root(), patch->RelativeKeyPath());
    if (stillOn.size() == kRegistryViews.size() || (oneKey && !stillOn.empty())) {
      reading.StillOn.push_back(patch->DisplayPath());
    } else if (!stillOn.empty()) {
      reading.StillOn.push_back(patch->DisplayPath() + L" (" +
                                FromUtf8(RegistryViewName(stillOn.front())) + L")");
    }
    reading.Values.push_back(std::move(value));
  }
  // Told only of a probe switched off in part: of one all on, it would name every value.
  if (!somePatched) reading.StillOn.clear();
  if (!reading.Error.empty()) {
    reading.State = TProbeState::Error;
  } else if (!present) {
    reading.State = TProbeState::NotPresent;
  } else {
    reading.State = allPatched ? TProbeState::Patched
                    : other    ? TProbeState::Other
                               : TProbeState::Unpatched;
  }
  return reading;
}

TProbeReading ReadProbe(const TProbeTarget& AProbe, TProbeConnections& AConnections) {
  try {
    if (AProbe.Registry) return ReadRegistryProbe(*AProbe.Registry);
    if (AProbe.Folder) {
      const TTaskSchedulerItem item(AProbe.TaskName, AProbe.Folder);
      const TTaskSchedulerStatus status =
          item.Status(AConnections.Scheduler(AProbe.Folder->Scheduler()));
      return ItemReading(status != tssUnknown, status == tssEnabled);
    }
    if (AProbe.Services) {
      const TServicesItem item(*AProbe.Services, AProbe.ServiceName);
      const TServiceStatus status = item.Status(AConnections.ServiceManager(item.Services()));
      return ItemReading(status != ssUnknown, status == ssEnabled);
    }
  } catch (const std::exception& error) {
    TProbeReading reading;
    reading.State = TProbeState::Error;
    reading.Error = error.what();
    return reading;
  }
  return {};
}
