#include "Platform.h"

#include <atomic>
#include <stdexcept>

namespace {
std::atomic<IPlatform*> GPlatform{nullptr};
}

IPlatform& CurrentPlatform() {
  IPlatform* platform = GPlatform.load();
  if (!platform) throw std::logic_error("no platform is installed");
  return *platform;
}

IPlatform* SetCurrentPlatform(IPlatform* platform) { return GPlatform.exchange(platform); }
