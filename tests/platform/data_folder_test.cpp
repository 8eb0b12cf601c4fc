// The lookup of the folder that holds data/: the order of the folders tried, which one
// counts as holding data/, and that the working folder changes only when one does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace {
// A fresh folder under /tmp, removed with the fixture.
class DataFolderLookup : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/ztv-lookup-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    start_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(start_);
    fs::remove_all(root_);
  }
  // A folder under the root; with data: holding a data/ folder.
  fs::path folder(const std::string& name, bool data) {
    const fs::path path = root_ / name;
    fs::create_directories(data ? path / "data" : path);
    return path;
  }
  fs::path root_, start_;
};

TEST_F(DataFolderLookup, TheFirstFolderHoldingADataFolderWins) {
  const fs::path none = folder("none", false);
  const fs::path first = folder("first", true);
  const fs::path second = folder("second", true);
  const fs::path fileNamedData = folder("file", false);
  std::ofstream(fileNamedData / "data") << "not a folder";
  const fs::path linked = folder("linked", false);
  fs::create_directory_symlink(second / "data", linked / "data");

  struct Case {
    std::vector<fs::path> folders;
    fs::path found;
  };
  const auto lookup = [](const std::vector<fs::path>& folders) {
    std::vector<std::string> names;
    for (const fs::path& folder : folders) names.push_back(folder.string());
    return fs::path(platform::firstFolderWithData(names));
  };
  const Case cases[] = {
      {{none, first, second}, first},
      {{second, first}, second},
      {{fileNamedData, none}, {}},              // a file called data is no data folder
      {{root_ / "missing", linked}, linked},    // a folder that is not there is passed over
      {{linked}, linked},                       // data/ may be a link to a folder
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup(c.folders), c.found);
  }
}

TEST_F(DataFolderLookup, TriesTheWorkingFolderThenTheProgramsOwnThenThePackages) {
  const fs::path here = folder("here", false);
  fs::current_path(here);
  const std::vector<std::string> folders = platform::dataFolderCandidates();
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], here.string());
  EXPECT_EQ(folders[1], fs::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(platform::programFolder(), folders[1]);
  EXPECT_EQ(folders[2], "/usr/share/games/zentrivo");
}

TEST_F(DataFolderLookup, EntersAFolderOnlyWhenOneHoldsData) {
  // The working folder holds data/: it stays the working folder.
  const fs::path withData = folder("with", true);
  fs::current_path(withData);
  EXPECT_TRUE(platform::enterDataFolder());
  EXPECT_EQ(fs::current_path(), withData);

  // Neither it nor this test program's folder holds data/ (and no package is installed
  // here): the working folder is left as it was.
  if (fs::is_directory("/usr/share/games/zentrivo/data")) GTEST_SKIP() << "the package is installed";
  ASSERT_FALSE(fs::exists(fs::path(platform::programFolder()) / "data"));
  const fs::path without = folder("without", false);
  fs::current_path(without);
  EXPECT_FALSE(platform::enterDataFolder());
  EXPECT_EQ(fs::current_path(), without);
}
}  // namespace
