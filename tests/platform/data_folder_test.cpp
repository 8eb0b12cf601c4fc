// The lookup of the folder that holds data/: the order of the folders tried, which one
// counts as holding the piece's data/, that the working folder changes only when one does,
// and the line that says where data/ was looked for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace {
// Two of the piece's files stand for all of them.
constexpr std::array<const char*, 2> kPiece = {"data/tex.jpg", "data/rinkeli.AML"};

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
  // A folder under the root holding data/ with these files in it (none: no data/ at all).
  fs::path folder(const std::string& name, const std::vector<std::string>& files = {}) {
    const fs::path path = root_ / name;
    fs::create_directories(path);
    for (const std::string& file : files) {
      fs::create_directories(path / "data");
      std::ofstream(path / "data" / file) << "x";
    }
    return path;
  }
  static std::vector<std::string> names(const std::vector<fs::path>& folders) {
    std::vector<std::string> list;
    for (const fs::path& folder : folders) list.push_back(folder.string());
    return list;
  }
  fs::path root_, start_;
};

TEST_F(DataFolderLookup, TheFirstFolderWhoseDataHoldsAFileOfThePieceWins) {
  const fs::path none = folder("none");
  const fs::path notes = folder("notes", {"notes.txt"});   // a home folder's own data/
  const fs::path whole = folder("whole", {"tex.jpg", "rinkeli.AML"});
  const fs::path part = folder("part", {"rinkeli.AML"});    // the piece's, a file missing
  const fs::path fileNamedData = folder("file");
  std::ofstream(fileNamedData / "data") << "not a folder";
  const fs::path linked = folder("linked");
  fs::create_directory_symlink(whole / "data", linked / "data");
  const fs::path folderInPlace = folder("folder-in-place");  // a file that cannot be read is there
  fs::create_directories(folderInPlace / "data/tex.jpg");

  struct Case {
    std::vector<fs::path> folders;
    fs::path found;
  };
  const Case cases[] = {
      {{none, notes, whole, part}, whole},
      {{part, whole}, part},
      {{notes}, {}},
      {{fileNamedData, none}, {}},
      {{root_ / "missing", linked}, linked},   // a folder that is not there is passed over
      {{folderInPlace, whole}, folderInPlace},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::path(platform::firstFolderWithData(names(c.folders), kPiece)), c.found);
  }
}

TEST_F(DataFolderLookup, TriesTheWorkingFolderThenTheProgramsOwnThenThePackages) {
  const fs::path here = folder("here");
  fs::current_path(here);
  const std::vector<std::string> folders = platform::dataFolderCandidates();
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], here.string());
  EXPECT_EQ(folders[1], fs::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(platform::programFolder(), folders[1]);
  EXPECT_EQ(folders[2], "/usr/share/games/zentrivo");
}

TEST_F(DataFolderLookup, EntersAFolderOnlyWhenOneHoldsThePiecesDataAndSaysWhereItLooked) {
  EXPECT_EQ(platform::dataLookupText(), "");  // no lookup yet

  // The working folder holds the piece's data/: it stays the working folder.
  const fs::path withData = folder("with", {"tex.jpg"});
  fs::current_path(withData);
  EXPECT_TRUE(platform::enterDataFolder(kPiece));
  EXPECT_EQ(fs::current_path(), withData);
  EXPECT_EQ(platform::dataLookupText(),
            "Looked for the piece's data/ in " + withData.string() + ": used the one there.");

  // Found further on: the working folder changes to it.
  const fs::path notes = folder("notes", {"notes.txt"});
  fs::current_path(notes);
  EXPECT_TRUE(platform::enterDataFolder(names({notes, withData}), kPiece));
  EXPECT_EQ(fs::current_path(), withData);
  EXPECT_EQ(platform::dataLookupText(), "Looked for the piece's data/ in " + notes.string() + ", " +
                                            withData.string() + ": used the one in " +
                                            withData.string() + ".");

  // None holds it: the working folder is left as it was.
  fs::current_path(notes);
  EXPECT_FALSE(platform::enterDataFolder(names({notes, root_ / "none"}), kPiece));
  EXPECT_EQ(fs::current_path(), notes);
  EXPECT_EQ(platform::dataLookupText(), "Looked for the piece's data/ in " + notes.string() + ", " +
                                            (root_ / "none").string() + ": none holds it.");

  // Nor does this test program's folder (and no package is installed here).
  if (fs::is_directory("/usr/share/games/zentrivo/data")) GTEST_SKIP() << "the package is installed";
  ASSERT_FALSE(platform::holdsPieceData(platform::programFolder(), kPiece));
  EXPECT_FALSE(platform::enterDataFolder(kPiece));
  EXPECT_EQ(fs::current_path(), notes);
}
}  // namespace
