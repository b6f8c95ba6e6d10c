// Makes the program's own typefaces usable without installing them: fonts stored as resources
// are written to the temporary directory and registered for this process only; at exit they
// are unregistered and their files deleted.
#pragma once

#include <string>
#include <vector>

class TApplication;

class TFontManager {
 public:
  TFontManager(std::wstring resourceType, TApplication& application);
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;
  ~TFontManager();

  // Extracts, registers and records one font; true when it was registered. fontName is not
  // used: the face comes from the font file.
  bool loadNewFont(const std::wstring& resourceName, const std::wstring& fontName);

  // Where loadNewFont keeps the font of that resource.
  static std::wstring FontFilePath(const std::wstring& resourceName);

 private:
  std::wstring FResourceType;
  TApplication& FApplication;
  std::vector<std::wstring> FTempFontList;
};
