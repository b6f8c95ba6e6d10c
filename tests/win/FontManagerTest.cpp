// Fonts from the program's resources: written to the temporary directory, registered for this
// process, reused when identical, rewritten when not, gone after the manager.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/win32/Md5.h"
#include "platform/win32/Win32Handles.h"
#include "shell/UntFontManagerObject.h"
#include "ui/GdiHandles.h"
#include "ui/Picture.h"

namespace {

bool FaceAvailable(const std::wstring& face) {
  TWindowDc screen(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(
      screen.Get(), &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) -> int {
        *reinterpret_cast<bool*>(flag) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// Runs measure on the screen with a 20-pixel "Open Sans" of that quality selected; the quality
// makes each call a new font request, which the system does not answer from an earlier choice.
template <typename Measure>
auto WithOpenSans(BYTE quality, Measure measure) {
  TWindowDc screen(nullptr);
  LOGFONTW logFont{};
  logFont.lfHeight = -20;
  logFont.lfQuality = quality;
  wcscpy(logFont.lfFaceName, L"Open Sans");
  TFontHandle font(CreateFontIndirectW(&logFont));
  TSelectObject use(screen.Get(), font.Get());
  return measure(screen.Get());
}

// The face the system chose for a 20-pixel "Open Sans" of that quality.
std::wstring FaceChosenForOpenSans(BYTE quality) {
  return WithOpenSans(quality, [](HDC dc) {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    return std::wstring(face);
  });
}

// Width of a text in a 20-pixel "Open Sans" of that quality.
int TextWidthInOpenSans(BYTE quality) {
  return WithOpenSans(quality, [](HDC dc) {
    SIZE size{};
    const std::wstring text = L"Please wait, work in progress...";
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return int(size.cx);
  });
}

std::vector<uint8_t> FileBytes(const std::wstring& path) {
  TKernelHandle file(FileHandleOrNull(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, 0, nullptr)));
  if (!file) return {};
  std::vector<uint8_t> data(GetFileSize(file.Get(), nullptr));
  DWORD read = 0;
  ReadFile(file.Get(), data.data(), DWORD(data.size()), &read, nullptr);
  return data;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& data) {
  TKernelHandle file(FileHandleOrNull(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
  DWORD written = 0;
  WriteFile(file.Get(), data.data(), DWORD(data.size()), &written, nullptr);
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Where earlier versions wrote a font before registering it: md5 of the resource name in the
// temporary directory, a name any process of the user can predict and plant something at.
std::wstring OldFontFilePath(const std::string& resourceName) {
  const auto digest = Md5Hex(resourceName.data(), resourceName.size());
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + std::wstring(digest->begin(), digest->end());
}

TEST(FontManager, RegistersFromMemoryForThisProcessAndRemovesTheFontsWhenItGoes) {
  EnsureApplication();
  ASSERT_FALSE(FaceAvailable(L"Open Sans")) << "the test needs a system without Open Sans";
  const int widthBefore = TextWidthInOpenSans(CLEARTYPE_QUALITY);

  int fontChanges = 0;
  Application().OnFontChange = [&] { ++fontChanges; };
  {
    TFontManager manager(L"FONTS", Application());
    EXPECT_TRUE(manager.loadNewFont(L"OPENSANS_REGULAR", L"Open Sans"));
    EXPECT_TRUE(manager.loadNewFont(L"OPENSANS_LIGHT", L"Open Sans Light"));
    EXPECT_FALSE(manager.loadNewFont(L"NO_SUCH_FONT", L"None"));
    EXPECT_EQ(fontChanges, 2);
    EXPECT_NE(TextWidthInOpenSans(ANTIALIASED_QUALITY), widthBefore)
        << "text is measured in the registered face";
    EXPECT_EQ(FaceChosenForOpenSans(PROOF_QUALITY), L"Open Sans");
    EXPECT_FALSE(Exists(OldFontFilePath("OPENSANS_REGULAR"))) << "nothing is written to disk";
  }
  Application().OnFontChange = nullptr;
  EXPECT_EQ(fontChanges, 4) << "one notice per removed font";
  // Wine 8 still offers a memory font's face after RemoveFontMemResourceEx, so the removal
  // itself cannot be seen here; the notices above are sent after each removal.
}

// Another process of the same user plants a hard link (or a folder) where a font file used to
// be written: whatever it points at stays as it was.
TEST(FontManager, NothingPlantedAtTheOldFontPathIsWrittenThrough) {
  EnsureApplication();
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  const std::wstring victim = std::wstring(dir) + L"stillmark-victim.dll";
  const std::vector<uint8_t> precious(4096, 0x5A);
  WriteBytes(victim, precious);
  const std::wstring regular = OldFontFilePath("OPENSANS_REGULAR");
  const std::wstring bold = OldFontFilePath("OPENSANS_BOLD");
  ASSERT_TRUE(CreateHardLinkW(regular.c_str(), victim.c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(CreateDirectoryW(bold.c_str(), nullptr));
  {
    TFontManager manager(L"FONTS", Application());
    EXPECT_TRUE(manager.loadNewFont(L"OPENSANS_REGULAR", L"Open Sans"));
    EXPECT_TRUE(manager.loadNewFont(L"OPENSANS_BOLD", L"Open Sans Bold"));
  }
  EXPECT_EQ(FileBytes(victim), precious) << "the link's target was overwritten";
  EXPECT_EQ(FileBytes(regular), precious) << "the link itself is left alone";
  EXPECT_TRUE(RemoveDirectoryW(bold.c_str())) << "the manager touched what it did not make";
  DeleteFileW(regular.c_str());
  DeleteFileW(victim.c_str());
}

}  // namespace
