#include "Translation.h"

#include <mutex>

namespace Translation {
namespace {
std::mutex GLock;
std::map<std::wstring, std::wstring, std::less<>> GTexts;
}  // namespace

std::wstring _(std::wstring_view text) {
  std::lock_guard lock(GLock);
  const auto found = GTexts.find(text);
  return found == GTexts.end() ? std::wstring(text) : found->second;
}

void Load(std::map<std::wstring, std::wstring> translations) {
  std::lock_guard lock(GLock);
  GTexts = {translations.begin(), translations.end()};
}

}  // namespace Translation
