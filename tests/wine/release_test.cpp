// The release archives of scripts/release (which scripts/test makes in the build folder's
// release/): each unpacks into an empty folder to a folder of its own holding the program,
// data/ and a readme, and the program runs from there: the Windows one under Wine, the
// Linux one on a plain X screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/x_display.h"
#include "tests/music/decoded_track.h"
#include "tests/support/child_process.h"
#include "tests/wine/wine_desktop.h"

namespace fs = std::filesystem;

namespace {
// Escape held for a second: keys are read once a frame, and a tunnel frame under Wine on a
// loaded two-core machine can outlast a shorter press.
constexpr double kEscapeHold = 1.0;

std::string releaseFolder() { return std::string(ZENTRIVO_BUILD_DIR) + "/release"; }

// Unpacks the archive with the command into a fresh folder; the folder it made there.
fs::path unpack(const std::string& command, const std::string& archive, const std::string& inside) {
  const fs::path folder = music_testing::scratchFolder();
  const auto run = testing_support::runCommand(command + " '" + archive + "'", folder.string());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "the archive unpacks to one folder";
  return folder / inside;
}

// The unpacked folder holds exactly these files beside data/, and data/ every file the
// build's data/ holds, as files of their own.
void expectContents(const fs::path& folder, const std::vector<std::string>& files) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
  std::vector<std::string> expected = files;
  expected.push_back("data");
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  for (const auto& entry : fs::directory_iterator(std::string(ZENTRIVO_BUILD_DIR) + "/data")) {
    const fs::path copy = folder / "data" / entry.path().filename();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy))) << copy;
    EXPECT_EQ(fs::file_size(copy), fs::file_size(entry.path())) << copy;
  }
}

// Answers the question with Return, waits for the demo window, ends it with Escape; its
// exit status.
void answerAndEscape(const e2e::XSession& x, e2e::Launched& demo, int& status) {
  e2e::XWindow box;
  {
    std::string waited;
    ASSERT_TRUE(e2e::waitForProgramWindow(x, demo, e2e::kQuestionTitle, box, waited))
        << waited << "\n" << demo.err();
  }
  ASSERT_TRUE(e2e::pressKey(x, box.id, "Return"));
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(x, demo, window)) << demo.err();
  e2e::Picture frame;
  ASSERT_TRUE(e2e::waitForPieceInWindow(x, demo, window, "release", frame))
      << "no frame of the piece in the window\n" << demo.err();
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, window.id, status, kEscapeHold)) << demo.err();
}

TEST(Release, TheWindowsArchiveRunsUnderWineWhereItIsUnpacked) {
  const std::string archive = releaseFolder() + "/zentrivo-win64.zip";
  if (access(archive.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << archive << " (scripts/release)";
  const fs::path folder = unpack("unzip -q", archive, "zentrivo-win64");
  expectContents(folder, {"zentrivo.exe", "readme.txt"});
  wine::WineDesktop desktop;
  std::string why;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(desktop.launch(demo, (folder / "zentrivo.exe").string(), folder.string()));
  int status = -1;
  answerAndEscape(desktop.x(), demo, status);
  if (!HasFatalFailure()) {
    EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
  }
  fs::remove_all(folder.parent_path());
}

TEST(Release, TheLinuxArchiveRunsWhereItIsUnpacked) {
  const std::string archive = releaseFolder() + "/zentrivo-linux-x86_64.tar.gz";
  if (access(archive.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << archive << " (scripts/release)";
  const fs::path folder = unpack("tar -xzf", archive, "zentrivo-linux-x86_64");
  expectContents(folder, {"zentrivo", "zentrivo-capture", "readme.txt"});
  e2e::XSession x;
  std::string why;
  ASSERT_TRUE(x.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(demo.start(x, (folder / "zentrivo").string(), folder.string(),
                         {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}));
  int status = -1;
  answerAndEscape(x, demo, status);
  if (!HasFatalFailure()) {
    EXPECT_EQ(status, 0) << demo.err();
  }
  fs::remove_all(folder.parent_path());
}

}  // namespace
