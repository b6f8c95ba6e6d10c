// Pictures decoded through WIC, drawn with their transparency, and their grey copies.
#include <gtest/gtest.h>
#include <windows.h>

#include "UiTestFiles.h"
#include "UiTestSupport.h"
#include "platform/win32/ModuleResource.h"
#include "shell/UntGraphicFilterObject.h"
#include "ui/GifImage.h"
#include "ui/JpegImage.h"
#include "ui/Picture.h"
#include "ui/PngImage.h"
#include "ui/WicCodec.h"

namespace {

TPicture LoadPicture(const wchar_t* name) {
  TPicture picture;
  EXPECT_TRUE(picture.LoadFromFile(BesideTestProgram(std::wstring(L"pictures\\") + name)))
      << "loading";
  return picture;
}

// Straight BGRA of a PNG pixel.
struct TBgra {
  int B, G, R, A;
};
TBgra PngPixel(const TPngImage& png, int x, int y) {
  const uint32_t p = png.Pixels().Pixel32(x, y);
  return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), int(p >> 24)};
}

TEST(Pictures, LoadEachKindWithItsProperties) {
  const TPicture grey = LoadPicture(L"grey.png");
  const auto* greyPng = dynamic_cast<const TPngImage*>(grey.Graphic());
  ASSERT_NE(greyPng, nullptr);
  EXPECT_EQ(greyPng->ColorType(), pctGrayscale);
  EXPECT_EQ(grey.Width(), 6);
  EXPECT_EQ(grey.Height(), 4);

  const TPicture rgba = LoadPicture(L"rgba.png");
  const auto* rgbaPng = dynamic_cast<const TPngImage*>(rgba.Graphic());
  ASSERT_NE(rgbaPng, nullptr);
  EXPECT_EQ(rgbaPng->ColorType(), pctRgba);
  const TBgra pixel = PngPixel(*rgbaPng, 1, 1);
  EXPECT_EQ(pixel.R, 200);
  EXPECT_EQ(pixel.G, 100);
  EXPECT_EQ(pixel.B, 30);
  EXPECT_EQ(pixel.A, 128);

  const TPicture photo = LoadPicture(L"photo.jpg");
  ASSERT_NE(dynamic_cast<const TJpegImage*>(photo.Graphic()), nullptr);
  EXPECT_EQ(photo.Width(), 16);

  const TPicture animated = LoadPicture(L"animated.gif");
  const auto* gif = dynamic_cast<const TGifImage*>(animated.Graphic());
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->FrameCount(), 2);
  EXPECT_EQ(gif->FrameDelayMs(0), 100);

  const TPicture plain = LoadPicture(L"plain.bmp");
  const auto* bitmap = dynamic_cast<const TBitmap*>(plain.Graphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);

  TPicture none;
  EXPECT_FALSE(none.LoadFromFile(BesideTestProgram(L"pictures\\make-pictures")));
  EXPECT_FALSE(none.Assigned());
  EXPECT_FALSE(none.LoadFromResource(L"NO_SUCH_PICTURE", L"KY_IMAGES"));
}

TEST(Pictures, GifFramesAreComposedOntoTheLogicalScreen) {
  const TPicture picture = LoadPicture(L"patched.gif");
  const auto* gif = dynamic_cast<const TGifImage*>(picture.Graphic());
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(gif->FrameCount(), 2);
  const TBitmap& second = gif->Frame(1);
  EXPECT_EQ(second.Width(), 6) << "the whole screen, not the patch";
  EXPECT_EQ(PixelColor(second, 2, 1), RgbHex(0x0000C8)) << "the patch";
  EXPECT_EQ(PixelColor(second, 3, 2), RgbHex(0x0000C8));
  EXPECT_EQ(PixelColor(second, 0, 0), RgbHex(0xC80000)) << "the first frame around it";
  EXPECT_EQ(PixelColor(second, 4, 1), RgbHex(0xC80000));
  EXPECT_EQ(PixelColor(gif->Frame(0), 2, 1), RgbHex(0xC80000));
}

TEST(Pictures, ATranslucentPngIsComposedOverTheCanvas) {
  const TPicture rgba = LoadPicture(L"rgba.png");
  TBitmap target(10, 10, pf32bit);
  target.Canvas().Brush.Color = clWhite;
  target.Canvas().FillRect(TRect::Bounds(0, 0, 10, 10));
  target.Canvas().Draw(2, 2, *rgba.Graphic());
  GdiFlush();
  // 50% of (200, 100, 30) over white.
  const TColor mixed = PixelColor(target, 4, 4);
  EXPECT_NEAR(int(mixed & 0xFF), (200 * 128 + 255 * 127) / 255, 2);
  EXPECT_NEAR(int((mixed >> 8) & 0xFF), (100 * 128 + 255 * 127) / 255, 2);
  EXPECT_EQ(PixelColor(target, 0, 0), clWhite);
}

TEST(GraphicFilter, GreyPngComesBackUnchangedAndRgbaPngGreyWithItsAlpha) {
  TGraphicFilter filter;
  EXPECT_TRUE(filter.success());
  const TPicture grey = LoadPicture(L"grey.png");
  const auto greyCopy = filter.applyFilter(&grey, gftGrayscale);
  const auto* greyPng = dynamic_cast<const TPngImage*>(greyCopy->Graphic());
  ASSERT_NE(greyPng, nullptr);
  const auto* original = dynamic_cast<const TPngImage*>(grey.Graphic());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(greyPng->Pixels().Pixel32(x, y), original->Pixels().Pixel32(x, y));
    }
  }

  for (const wchar_t* name : {L"rgba.png", L"rgb.png"}) {
    const TPicture colour = LoadPicture(name);
    const auto* source = dynamic_cast<const TPngImage*>(colour.Graphic());
    const auto copy = filter.applyFilter(&colour, gftGrayscale);
    const auto* png = dynamic_cast<const TPngImage*>(copy->Graphic());
    ASSERT_NE(png, nullptr) << name;
    const TBgra before = PngPixel(*source, 3, 2);
    const TBgra after = PngPixel(*png, 3, 2);
    const int expected = (before.B + before.G + before.R) / 3;
    EXPECT_EQ(after.R, expected) << name;
    EXPECT_EQ(after.G, expected) << name;
    EXPECT_EQ(after.B, expected) << name;
    EXPECT_EQ(after.A, before.A) << name;
    EXPECT_EQ(PngPixel(*source, 3, 2).R, 200) << "the source stays in colour";
  }
}

TEST(GraphicFilter, A32BitBitmapComesBackGreyAndOpaqueIn24Bits) {
  auto bitmap = std::make_unique<TBitmap>(3, 2, pf32bit);
  bitmap->Pixel32(0, 0) = 0x80C86420;  // alpha 128, red 200, green 100, blue 32
  bitmap->Pixel32(2, 1) = 0x00102030;
  TPicture picture;
  picture.SetGraphic(std::move(bitmap));
  const auto copy = TGraphicFilter().applyFilter(&picture, gftGrayscale);
  const auto* grey = dynamic_cast<const TBitmap*>(copy->Graphic());
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->PixelFormat(), pf24bit);
  const uint8_t* row = grey->ScanLine(0);
  EXPECT_EQ(row[0], (32 + 100 + 200) / 3);
  EXPECT_EQ(row[1], row[0]);
  EXPECT_EQ(row[2], row[0]);
  EXPECT_EQ(grey->ScanLine(1)[6], (0x30 + 0x20 + 0x10) / 3);
}

TEST(GraphicFilter, AnimatedGifBecomesOneGreyFrameAndJpegGoesThroughTheGreyDecoder) {
  const TGraphicFilter filter;
  const TPicture animated = LoadPicture(L"animated.gif");
  const auto still = filter.applyFilter(&animated, gftGrayscale);
  const auto* frame = dynamic_cast<const TBitmap*>(still->Graphic());
  ASSERT_NE(frame, nullptr) << "a single bitmap, no animation";
  EXPECT_EQ(frame->Width(), 6);
  const uint8_t* pixel = frame->ScanLine(1) + 3;
  EXPECT_EQ(pixel[0], 200 / 3) << "the first frame, red";
  EXPECT_EQ(pixel[1], pixel[0]);
  EXPECT_EQ(pixel[2], pixel[0]);

  const TPicture photo = LoadPicture(L"photo.jpg");
  const auto greyPhoto = filter.applyFilter(&photo, gftGrayscale);
  const auto* jpeg = dynamic_cast<const TJpegImage*>(greyPhoto->Graphic());
  ASSERT_NE(jpeg, nullptr);
  EXPECT_TRUE(jpeg->Grayscale());
  const uint8_t* sample = jpeg->Pixels().ScanLine(4) + 8 * 3;
  EXPECT_EQ(sample[0], sample[1]);
  EXPECT_EQ(sample[1], sample[2]);
  EXPECT_FALSE(dynamic_cast<const TJpegImage*>(photo.Graphic())->Grayscale());
}

TEST(GraphicFilter, NothingToGreyGivesAnEmptyPicture) {
  const TGraphicFilter filter;
  EXPECT_FALSE(filter.applyFilter(nullptr, gftGrayscale)->Assigned());
  TPicture empty;
  EXPECT_FALSE(filter.applyFilter(&empty, gftGrayscale)->Assigned());
}

}  // namespace

namespace {

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(name);
  return TRUE;
}

TEST(Pictures, TheProgramsOwnPicturesDecodeAsTheImagingComponentDecodesThem) {
  std::vector<std::wstring> names;
  EnumResourceNamesW(nullptr, L"KY_IMAGES", CollectName, reinterpret_cast<LONG_PTR>(&names));
  ASSERT_GT(names.size(), 100u);
  for (const std::wstring& name : names) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    const std::vector<uint8_t> data = ReadResourceBytes(name, L"KY_IMAGES");
    TDecodedImage own, wic;
    ASSERT_TRUE(DecodeImage(data.data(), data.size(), dtBgra, own));
    ASSERT_TRUE(DecodeImageWithWic(data.data(), data.size(), dtBgra, wic));
    ASSERT_EQ(own.Frames.size(), 1u);
    const TBitmap& a = *own.Frames[0].Pixels;
    const TBitmap& b = *wic.Frames[0].Pixels;
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    EXPECT_EQ(own.Frames[0].SourceHasAlpha, wic.Frames[0].SourceHasAlpha);
    EXPECT_EQ(own.ScreenWidth, wic.ScreenWidth);
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) differing += a.Pixel32(x, y) != b.Pixel32(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
