// The Windows program unpacked into a folder whose path has a space and an accented
// letter, started from another working folder (as a shortcut or a file manager may
// start it): it plays from the data/ beside itself and writes nothing where it started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/x_display.h"
#include "tests/music/decoded_track.h"
#include "tests/wine/wine_desktop.h"

namespace fs = std::filesystem;

namespace {
TEST(WineStartedElsewhere, PlaysFromTheDataBesideTheProgramInAFolderWithASpaceAndAnAccent) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const fs::path root = music_testing::scratchFolder();
  const fs::path folder = root / "Démo Zentrivo";
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(folder);
  fs::create_directories(elsewhere);
  fs::copy_file(wine::windowsProgram(), folder / "zentrivo.exe");
  fs::create_directory_symlink(fs::canonical(fs::path(wine::windowsFolder()) / "data"), folder / "data");

  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(desktop.launch(demo, (folder / "zentrivo.exe").string(), elsewhere.string()));
  ASSERT_TRUE(wine::answerTheQuestion(desktop, demo, "n", why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  // A frame of the piece, lit and dark in parts (not the window's plain background):
  // every file was found, since a missing one ends the run before the first frame.
  e2e::Picture frame;
  EXPECT_TRUE(e2e::waitForPieceOnScreen(desktop.x(), demo, "wine-started-elsewhere", frame))
      << "no frame of the piece\n" << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, 1.0)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
  EXPECT_EQ(demo.err().find("not found"), std::string::npos) << demo.err();
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "the program wrote into the folder it was started in";
  fs::remove_all(root);
}
}  // namespace
