#include "ProbeIds.h"

#include "platform/TextConvert.h"

namespace {

bool IsAsciiAlnum(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

char LowerAscii(wchar_t c) {
  return static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
}

}  // namespace

std::string RegistryProbeId(std::wstring_view englishName) {
  std::string slug;
  bool gap = false;
  for (const wchar_t c : englishName) {
    if (!IsAsciiAlnum(c)) {
      gap = !slug.empty();
      continue;
    }
    if (gap) slug += '-';
    gap = false;
    slug += LowerAscii(c);
  }
  return "registry/" + slug;
}

std::string TaskProbeId(std::wstring_view folderPath, std::wstring_view taskName) {
  std::wstring path;
  for (const wchar_t c : folderPath) {
    const wchar_t mapped = c == L'\\' ? L'/' : c;
    if (mapped == L'/' && (path.empty() || path.back() == L'/')) continue;
    path += mapped;
  }
  if (!path.empty() && path.back() != L'/') path += L'/';
  return "task/" + ToUtf8(path) + ToUtf8(taskName);
}

std::string ServiceProbeId(std::wstring_view serviceName) {
  return "service/" + ToUtf8(serviceName);
}
