#include "platform/ServiceControl.h"
#include "platform/TaskScheduler.h"
#include "platform/TextConvert.h"

std::string ServiceSubject(std::wstring_view name) { return "service " + ToUtf8(name); }

std::string TaskSubject(std::wstring_view folder, std::wstring_view name) {
  if (name.empty()) return "task folder " + ToUtf8(folder);
  std::wstring path(folder);
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return "task " + ToUtf8(path + std::wstring(name));
}
