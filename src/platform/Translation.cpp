#include "Translation.h"

#include <mutex>

#include "platform/PluralRules.h"

namespace Translation {
namespace {
std::mutex GLock;
TCatalogue GCatalogue;
}  // namespace

std::wstring _(std::wstring_view text) {
  std::lock_guard lock(GLock);
  const auto found = GCatalogue.Texts.find(text);
  if (found == GCatalogue.Texts.end() || found->second.empty() || found->second[0].empty()) {
    return std::wstring(text);
  }
  return found->second[0];
}

std::wstring _n(std::wstring_view singular, std::wstring_view plural, uint64_t count) {
  std::lock_guard lock(GLock);
  const auto found = GCatalogue.Texts.find(singular);
  if (found != GCatalogue.Texts.end()) {
    const size_t form = PluralForm(GCatalogue.Language, count);
    if (form < found->second.size() && !found->second[form].empty()) return found->second[form];
  }
  return std::wstring(count == 1 ? singular : plural);
}

void LoadCatalogue(TCatalogue catalogue) {
  std::lock_guard lock(GLock);
  GCatalogue = std::move(catalogue);
}

void Load(const std::map<std::wstring, std::wstring>& translations) {
  TCatalogue catalogue;
  for (const auto& [english, translated] : translations) catalogue.Texts[english] = {translated};
  LoadCatalogue(std::move(catalogue));
}

std::string Language() {
  std::lock_guard lock(GLock);
  return GCatalogue.Language;
}

}  // namespace Translation
