// Listing the 8 catalogue services with their states on a machine of 500 installed services:
// manager calls and time, for a literal full refresh per operation (before) and for the probes
// as built (after: one enumeration, then one service opened by name per read).
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/TextConvert.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"

namespace {

constexpr int kInstalled = 500;
constexpr int kRounds = 200;

// Every service with its configuration, as a manager refreshed completely sees them.
std::vector<TServiceConfig> RefreshCompletely(IServiceControl& services) {
  const auto manager = services.OpenManager();
  std::vector<TServiceConfig> all;
  for (const auto& name : manager->EnumerateServices()) {
    if (auto config = manager->QueryService(name)) all.push_back(std::move(*config));
  }
  return all;
}

const TServiceConfig* FindService(const std::vector<TServiceConfig>& all,
                                  const std::wstring& name) {
  const auto found = std::find_if(all.begin(), all.end(), [&](const TServiceConfig& s) {
    return SameTextAscii(s.ServiceName, name);
  });
  return found == all.end() ? nullptr : &*found;
}

// The literal reading: the list, then each item's state, each with a refresh of its own.
int ListBefore(IServiceControl& services, const std::vector<std::wstring>& names) {
  std::vector<std::wstring> items;
  const auto all = RefreshCompletely(services);
  for (const auto& name : names) {
    if (FindService(all, name)) items.push_back(name);
  }
  int disabled = 0;
  for (const auto& item : items) {
    const auto fresh = RefreshCompletely(services);
    const TServiceConfig* service = FindService(fresh, item);
    if (service && service->StartType == SvcStart::Disabled) ++disabled;
  }
  return disabled;
}

int ListAfter(TServicesPatcher& patcher) {
  patcher.RenderItems();
  int disabled = 0;
  for (const auto& item : patcher.Items()) {
    if (item->Status() == ssDisabled) ++disabled;
  }
  return disabled;
}

template <typename F>
void Measure(const char* label, TMemoryServices& services, F&& list) {
  services.ClearCalls();
  const int disabled = list();
  const size_t calls = services.TotalCalls();
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) (void)list();
  const std::chrono::duration<double, std::micro> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("%-7s %6zu manager calls per listing, %9.1f us per listing (%d disabled)\n", label,
              calls, elapsed.count() / kRounds, disabled);
}

}  // namespace

int main() {
  TMemoryMachine machine;
  TServicesPatcher patcher(machine.Services());
  LoadServicesRules(patcher);
  const auto& names = patcher.Names();
  // The catalogue's services spread among the others, every other one disabled.
  for (int i = 0, next = 0; i < kInstalled; ++i) {
    if (i % 60 == 30 && next < static_cast<int>(names.size())) {
      machine.Svc().Install(names[next], next % 2 ? SvcStart::Disabled : SvcStart::Demand);
      ++next;
    } else {
      machine.Svc().Install(L"Installed" + std::to_wstring(i), SvcStart::Demand);
    }
  }
  std::printf("%zu installed services, %zu catalogue names, %d rounds\n", machine.Svc().Installed(),
              names.size(), kRounds);
  Measure("before:", machine.Svc(), [&] { return ListBefore(machine.Services(), names); });
  Measure("after:", machine.Svc(), [&] { return ListAfter(patcher); });
  return 0;
}
