#include "shell/UntFontManagerObject.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/Md5.h"
#include "shell/UntCorvaneLib.h"
#include "ui/Application.h"
#include "ui/GdiHandles.h"
#include "ui/Picture.h"

namespace {

std::vector<uint8_t> ReadWholeFile(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) return {};
  std::vector<uint8_t> data(size_t(size.QuadPart));
  DWORD read = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  if (!data.empty() &&
      (!ReadFile(file, data.data(), DWORD(data.size()), &read, nullptr) || read != data.size())) {
    return {};
  }
  return data;
}

bool WriteWholeFile(const std::wstring& path, const std::vector<uint8_t>& data) {
  TKernelHandle file(FileHandleOrNull(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
  DWORD written = 0;
  return file && WriteFile(file.Get(), data.data(), DWORD(data.size()), &written, nullptr) &&
         written == data.size();
}

// Opens the font file so that nobody can change it while it is checked and registered.
TKernelHandle OpenLocked(const std::wstring& path) {
  return TKernelHandle(
      FileHandleOrNull(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

}  // namespace

TFontManager::TFontManager(std::wstring resourceType, TApplication& application)
    : FResourceType(std::move(resourceType)), FApplication(application) {}

std::wstring TFontManager::FontFilePath(const std::wstring& resourceName) {
  const int length = WideCharToMultiByte(CP_ACP, 0, resourceName.c_str(), int(resourceName.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string ansi(size_t(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_ACP, 0, resourceName.c_str(), int(resourceName.size()), ansi.data(),
                      length, nullptr, nullptr);
  const auto digest = Md5Hex(ansi.data(), ansi.size());
  if (!digest) return {};
  return GetTempDirectory() + std::wstring(digest->begin(), digest->end());
}

bool TFontManager::loadNewFont(const std::wstring& resourceName, const std::wstring& fontName) {
  (void)fontName;
  try {
    const std::vector<uint8_t> font = ReadResourceBytes(resourceName, FResourceType);
    if (font.empty()) return false;
    const std::wstring path = FontFilePath(resourceName);
    if (path.empty()) return false;
    // The program runs elevated: a file found under the expected name is registered only when
    // it holds exactly our font; anything else is written anew.
    TKernelHandle locked = OpenLocked(path);
    if (!locked || ReadWholeFile(locked.Get()) != font) {
      locked.Reset();
      if (!WriteWholeFile(path, font)) return false;
      locked = OpenLocked(path);
      if (!locked || ReadWholeFile(locked.Get()) != font) return false;
    }
    if (AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) <= 0) return false;
    FTempFontList.push_back(path);
    SendMessageW(FApplication.Handle(), WM_FONTCHANGE, 0, 0);
    return true;
  } catch (...) {
    return false;
  }
}

TFontManager::~TFontManager() {
  for (const std::wstring& path : FTempFontList) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
    SendMessageW(FApplication.Handle(), WM_FONTCHANGE, 0, 0);
    FApplication.ProcessMessages();
    DeleteFileW(path.c_str());
  }
}
