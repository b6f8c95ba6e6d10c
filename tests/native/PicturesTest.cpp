// The committed pictures against the table the views load them by: every entry has a PNG of
// its size and one at each larger made scale, 8-bit RGBA, listed in Pictures.rc under its name;
// nothing is left over.
#include "shell/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/model/DpiScale.h"

namespace fs = std::filesystem;

namespace {

const fs::path PicturesDir = STILLMARK_PICTURES_DIR;

std::string Narrow(const wchar_t* name) {
  std::string out;
  for (; *name; ++name) out += static_cast<char>(*name);
  return out;
}

// The resource name of the picture made at percent: NAME, NAME_150, NAME_200.
std::string ResourceNameOf(const TPictureResource& picture, int percent) {
  const std::string name = Narrow(picture.Name);
  return percent == 100 ? name : name + "_" + std::to_string(percent);
}

std::string FileNameOf(const TPictureResource& picture, int percent = 100) {
  std::string file = ResourceNameOf(picture, percent);
  std::transform(file.begin(), file.end(), file.begin(),
                 [](char c) { return static_cast<char>(std::tolower(c)); });
  return file + ".png";
}

// Made at percent, a 96-dpi size is what the program's scale gives it: halves rounded up.
uint32_t MadeSize(int size, int percent) { return uint32_t((size * percent + 50) / 100); }

struct TPngHeader {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int BitDepth = 0;
  int ColourType = 0;
};

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The signature and the IHDR chunk, which must come first; nothing else is decoded.
std::optional<TPngHeader> ReadPngHeader(const std::vector<unsigned char>& bytes) {
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 + 8 + 13 ||
      !std::equal(std::begin(Signature), std::end(Signature), bytes.begin()))
    return std::nullopt;
  const unsigned char* chunk = bytes.data() + 8;
  if (BigEndian32(chunk) != 13 || std::string(chunk + 4, chunk + 8) != "IHDR") return std::nullopt;
  const unsigned char* data = chunk + 8;
  return TPngHeader{BigEndian32(data), BigEndian32(data + 4), data[8], data[9]};
}

std::vector<unsigned char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngHeaderTest, ReadsSizeAndRejectsWhatIsNoPng) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                                    0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 75,
                                    0,    0,   0,   14,  8,    6,    0,    0,    0};
  auto header = ReadPngHeader(png);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Width, 75u);
  EXPECT_EQ(header->Height, 14u);
  EXPECT_EQ(header->ColourType, 6);

  auto badSignature = png;
  badSignature[1] = 'J';
  EXPECT_FALSE(ReadPngHeader(badSignature));
  auto otherChunkFirst = png;
  otherChunkFirst[12] = 'g';
  EXPECT_FALSE(ReadPngHeader(otherChunkFirst));
  EXPECT_FALSE(ReadPngHeader(std::vector<unsigned char>(png.begin(), png.begin() + 20)));
}

TEST(PicturesTest, EveryPictureIsAnRgbaPngOfItsSizeAtEveryMadeScale) {
  for (const TPictureResource& picture : AllPictures) {
    for (const int percent : kPictureScales) {
      SCOPED_TRACE(FileNameOf(picture, percent));
      const fs::path path = PicturesDir / FileNameOf(picture, percent);
      ASSERT_TRUE(fs::exists(path));
      auto header = ReadPngHeader(ReadFile(path));
      ASSERT_TRUE(header) << "not a PNG";
      EXPECT_EQ(header->Width, MadeSize(picture.Width, percent));
      EXPECT_EQ(header->Height, MadeSize(picture.Height, percent));
      // Glyphs are recoloured through their alpha and badges show through around them.
      EXPECT_EQ(header->BitDepth, 8);
      EXPECT_EQ(header->ColourType, 6) << "8-bit RGBA expected";
    }
  }
}

// A resource name as windres and FindResource take it: A-Z first, then A-Z, 0-9 and single
// underscores between words. (No std::regex: GCC 12 warns inside it under AddressSanitizer.)
bool IsUpperSnake(const std::string& name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z' || name.back() == '_') return false;
  for (size_t i = 1; i < name.size(); ++i) {
    const char c = name[i];
    const bool word = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word && !(c == '_' && name[i - 1] != '_')) return false;
  }
  return true;
}

TEST(PicturesTest, NamesAreUniqueUpperSnakeAndNoFileIsLeftOver) {
  std::set<std::string> expectedFiles;
  for (const TPictureResource& picture : AllPictures) {
    const std::string name = Narrow(picture.Name);
    EXPECT_TRUE(IsUpperSnake(name)) << name;
    for (const int percent : kPictureScales) {
      EXPECT_TRUE(expectedFiles.insert(FileNameOf(picture, percent)).second) << name << " twice";
    }
  }
  for (const auto& entry : fs::directory_iterator(PicturesDir)) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_TRUE(expectedFiles.count(entry.path().filename().string()))
        << entry.path().filename() << " has no entry in the table";
  }
}

TEST(PicturesTest, ResourceScriptListsEveryPictureOnceAsKyImages) {
  std::ifstream rc(PicturesDir / "Pictures.rc");
  ASSERT_TRUE(rc);
  std::set<std::string> listed;
  std::string text;
  while (std::getline(rc, text)) {
    if (text.empty() || text.starts_with("//")) continue;
    SCOPED_TRACE(text);
    // NAME TYPE "file"
    std::istringstream fields(text);
    std::string name, type, file, rest;
    fields >> name >> type >> file;
    ASSERT_FALSE(fields >> rest) << "three fields expected";
    ASSERT_TRUE(file.size() > 2 && file.front() == '"' && file.back() == '"');
    file = file.substr(1, file.size() - 2);
    EXPECT_EQ(type, "KY_IMAGES");
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(file, lower + ".png") << "the resource name must be the file's";
    EXPECT_TRUE(listed.insert(name).second) << "listed twice";
  }
  std::set<std::string> table;
  for (const TPictureResource& picture : AllPictures) {
    for (const int percent : kPictureScales) table.insert(ResourceNameOf(picture, percent));
  }
  EXPECT_EQ(listed, table);
}

}  // namespace
