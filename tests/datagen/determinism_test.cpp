// The generator makes exactly the demo's files, and the same bytes every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/datagen/data_folder.h"

namespace {

const std::set<std::string> kExpectedFiles = {
    "overlay1.jpg", "tex.jpg", "blink.jpg", "particle.jpg", "heightmap_texture2.jpg",
    "lennokki-lightmap.jpg", "rinkula-colors.jpg", "murvo.jpg", "halvetri.jpg", "pomeru.jpg",
    "trelbik.jpg", "zub.jpg", "wek.jpg", "zentrivo.jpg", "credits.jpg",
    "lentokone.AML", "teknotunneli.AML", "rinkeli.AML", "heightmap.raw"};

// File names in a folder.
std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

TEST_F(DataFolder, WritesExactlyTheFilesTheDemoLoads) {
  // Comparing whole sets catches a missing file as well as an extra one.
  EXPECT_EQ(filesIn(folder), kExpectedFiles);
}

TEST_F(DataFolder, SecondRunGivesTheSameBytes) {
  std::string second = datagen_test::generateIntoTempFolder();
  ASSERT_FALSE(second.empty());
  // The checks in this loop are EXPECTs, so a difference does not leave the test before the second
  // folder is removed; the fixture removes only its own.
  for (const std::string& name : kExpectedFiles) {
    auto a = datagen_test::readFile(path(name));
    auto b = datagen_test::readFile(second + "/" + name);
    // readFile gives an empty vector for a file it cannot read, so without this check a file
    // missing from both folders would pass as equal.
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between runs";
  }
  datagen_test::removeFolder(second);
}

TEST(DatagenCommand, RefusesMissingFolderArgumentAndUnwritableFolder) {
  std::string binary = ZENTRIVO_DATAGEN;
  EXPECT_NE(std::system(("'" + binary + "' --no-music 2>/dev/null").c_str()), 0);
  // /proc takes no new directories, even from root, so this path fails whichever user runs the
  // test.
  EXPECT_NE(std::system(("'" + binary + "' /proc/zentrivo-no-such --no-music --quiet 2>/dev/null").c_str()), 0);
}
