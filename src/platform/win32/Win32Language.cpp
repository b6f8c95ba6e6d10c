#include "Win32Language.h"

#include <windows.h>

#include "platform/MoCatalogue.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "platform/win32/ModuleResource.h"

std::string UserUiLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                       LOCALE_NAME_MAX_LENGTH, 0) <= 0) {
    return {};
  }
  return ToUtf8(name);
}

std::wstring TranslationResourceName(std::string_view language) {
  return UpperAscii(FromUtf8(language));
}

bool LoadTranslation(std::string_view language) {
  if (!language.empty()) {
    const std::vector<uint8_t> bytes =
        ReadResourceBytes(TranslationResourceName(language), kTranslationResourceType);
    if (auto catalogue = ParseMoCatalogue(bytes, language)) {
      Translation::LoadCatalogue(std::move(*catalogue));
      return true;
    }
  }
  Translation::LoadCatalogue(Translation::TCatalogue{});
  return false;
}
