// The real program started from a folder that holds no data/: it plays from the data/
// beside itself (a copy of the program in a folder whose name has a space and an
// accented letter, as an unpacked release would be), and where no folder holds data/
// the first file it reads says it is missing, as ever.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/x_display.h"

namespace fs = std::filesystem;

namespace {
class StartedElsewhere : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
    char name[] = "/tmp/ztv-elsewhere-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    elsewhere_ = root_ / "elsewhere";
    fs::create_directory(elsewhere_);
    ASSERT_TRUE(x_.start(why)) << why;
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  // A copy of the program in its own folder, with the build's data/ beside it or not.
  fs::path programIn(const std::string& folderName, bool withData) {
    const fs::path folder = root_ / folderName;
    fs::create_directory(folder);
    fs::copy_file(e2e::buildFolder() + "/zentrivo", folder / "zentrivo");
    if (withData) fs::create_directory_symlink(e2e::buildFolder() + "/data", folder / "data");
    return folder / "zentrivo";
  }
  e2e::XSession x_;
  fs::path root_, elsewhere_;
};

TEST_F(StartedElsewhere, PlaysFromTheDataBesideTheProgram) {
  const fs::path program = programIn("Zentrivo démo", true);
  e2e::Launched demo;
  ASSERT_TRUE(demo.start(x_, program.string(), elsewhere_.string(),
                         {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}));
  e2e::XWindow box, window;
  {
    std::string waited;
    ASSERT_TRUE(e2e::waitForProgramWindow(x_, demo, e2e::kQuestionTitle, box, waited))
        << waited << "\n" << demo.err();
  }
  ASSERT_TRUE(e2e::pressKey(x_, box.id, "Escape"));
  ASSERT_TRUE(e2e::waitForDemoWindow(x_, demo, window)) << demo.err();
  // A frame of the piece, lit and dark in parts (not the window's plain background):
  // every file was found, since a missing one ends the run before the first frame.
  e2e::Picture frame;
  EXPECT_TRUE(e2e::waitForPieceOnScreen(x_, demo, "e2e-started-elsewhere", frame))
      << "no frame of the piece\n" << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x_, demo, window.id, status)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_EQ(demo.err().find("not found"), std::string::npos) << demo.err();
  EXPECT_TRUE(fs::is_empty(elsewhere_)) << "the demo wrote into the folder it was started in";
}

TEST_F(StartedElsewhere, WithNoDataAnywhereTheMusicFileSaysItIsMissing) {
  if (fs::is_directory("/usr/share/games/zentrivo/data")) GTEST_SKIP() << "the package is installed";
  const fs::path program = programIn("alone", false);
  e2e::Launched demo;
  ASSERT_TRUE(demo.start(x_, program.string(), elsewhere_.string(),
                         {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}));
  e2e::XWindow box;
  {
    std::string waited;
    ASSERT_TRUE(e2e::waitForProgramWindow(x_, demo, e2e::kQuestionTitle, box, waited))
        << waited << "\n" << demo.err();
  }
  ASSERT_TRUE(e2e::pressKey(x_, box.id, "Escape"));
  int status = -1;
  ASSERT_TRUE(e2e::waitForEnd(x_, demo, status)) << demo.err();
  EXPECT_EQ(status, 1);
  EXPECT_NE(demo.err().find("File data/RKV - Velmora (Ztv Democut).ogg not found!\n"), std::string::npos)
      << demo.err();
}
}  // namespace
