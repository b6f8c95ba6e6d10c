#include "shell/ProgramLanguage.h"

#include "kit/KySettings.h"
#include "platform/LanguageChoice.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Language.h"

std::string LoadProgramLanguage() {
  TKySettings settings(nullptr);
  settings.SetBundleName(L"Stillmark");
  const std::string setting = ToUtf8(settings.Read(kLanguageSetting, L""));
  const std::string language = ChooseLanguage(setting, UserUiLocaleName());
  return LoadTranslation(language) ? language : std::string();
}
