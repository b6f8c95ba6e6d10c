// Each layer compiles against links to the folders it may include only (CMakeLists.txt), so a
// wrong include fails the build. An include that climbs out of its folder with ".." would get
// past that; none may. (A planted include of "ui/model/VirtualTreeModel.h" in a worker fails with
// "No such file or directory".)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The quoted name of an #include line, or empty.
std::string IncludedName(const std::string& line) {
  const size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line[hash] != '#') return {};
  const size_t word = line.find_first_not_of(" \t", hash + 1);
  if (word == std::string::npos || line.compare(word, 7, "include") != 0) return {};
  const size_t open = line.find('"', word);
  const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

TEST(Layering, NoIncludeClimbsOutOfItsFolder) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(STILLMARK_SOURCE_DIR) / "src")) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    ++files;
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      const std::string name = IncludedName(line);
      EXPECT_TRUE(name.find("../") == std::string::npos && name.find("..\\") == std::string::npos)
          << entry.path().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

// The workers hand the views data through their host interface and never see a window's model:
// their layer lists neither the ui library nor its model, and no worker names either.
TEST(Layering, WorkersSeeNoUiLayer) {
  namespace fs = std::filesystem;
  std::ifstream cmake(fs::path(STILLMARK_SOURCE_DIR) / "CMakeLists.txt");
  std::string line;
  std::string layer;
  while (std::getline(cmake, line)) {
    if (line.rfind("set(STILLMARK_LAYER_workers ", 0) == 0) layer = line;
  }
  EXPECT_EQ(layer, "set(STILLMARK_LAYER_workers platform probes threads workers)");
  for (const auto& entry : fs::directory_iterator(fs::path(STILLMARK_SOURCE_DIR) / "src/workers")) {
    std::ifstream file(entry.path());
    for (int number = 1; std::getline(file, line); ++number) {
      EXPECT_NE(IncludedName(line).rfind("ui/", 0), 0u)
          << entry.path().string() << ":" << number << ": " << line;
    }
  }
}

}  // namespace
