// The pictures as the program carries them: every name the views load is a "KY_IMAGES"
// resource of Stillmark.exe that decodes to its table size, with real transparency.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "UiTestFiles.h"
#include "platform/win32/Win32Handles.h"
#include "shell/Pictures.h"
#include "ui/PngImage.h"

namespace {

std::vector<uint8_t> ResourceBytes(HMODULE module, const wchar_t* name) {
  HRSRC found = FindResourceW(module, name, L"KY_IMAGES");
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!data) return {};
  return {data, data + SizeofResource(module, found)};
}

TEST(ProgramPictures, EveryPictureIsAResourceOfTheProgramWithItsSizeAndTransparency) {
  const std::wstring program = BesideTestProgram(L"..\\..\\Stillmark.exe");
  TModuleHandle module(LoadLibraryExW(program.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(module) << "loading " << std::string(program.begin(), program.end());

  for (const TPictureResource& picture : AllPictures) {
    SCOPED_TRACE(std::string(picture.Name, picture.Name + wcslen(picture.Name)));
    const std::vector<uint8_t> bytes = ResourceBytes(module.Get(), picture.Name);
    ASSERT_FALSE(bytes.empty()) << "no such resource";
    TPngImage png;
    ASSERT_TRUE(png.LoadFromBytes(bytes)) << "does not decode";
    EXPECT_EQ(png.Width(), picture.Width);
    EXPECT_EQ(png.Height(), picture.Height);

    // None of them is a full opaque rectangle: glyphs are recoloured through their alpha, the
    // textures are drawn over a colour and the badges' discs show around the logos.
    bool seeThrough = false;
    bool visible = false;
    for (int y = 0; y < png.Height(); ++y) {
      for (int x = 0; x < png.Width(); ++x) {
        const uint32_t alpha = png.Pixels().Pixel32(x, y) >> 24;
        seeThrough |= alpha < 255;
        visible |= alpha > 0;
      }
    }
    EXPECT_TRUE(seeThrough);
    EXPECT_TRUE(visible);
  }

  EXPECT_TRUE(ResourceBytes(module.Get(), L"NO_SUCH_PICTURE").empty());
}

}  // namespace
