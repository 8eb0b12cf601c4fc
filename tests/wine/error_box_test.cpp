// Messages that end the run, as a Windows user meets them. Started without a console (as
// by a double-click; the tests start it with its streams sent to files), a missing data
// file ends the run with its message in a box titled "Error", shown over the desktop with
// its mode back and the demo's window out of the way, and the same text on standard error
// and status 1 as on Linux. Started from a console, no box: the console shows the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/music/decoded_track.h"
#include "tests/support/png_writer.h"
#include "tests/wine/wine_desktop.h"

namespace fs = std::filesystem;

namespace {
// A folder whose data/ links to every file of the build's but `missing`.
fs::path dataWithout(const std::string& missing) {
  const fs::path folder = music_testing::scratchFolder();
  fs::create_directory(folder / "data");
  for (const auto& entry : fs::directory_iterator(fs::path(wine::windowsFolder()) / "data")) {
    if (entry.path().filename() != missing) {
      fs::create_symlink(fs::canonical(entry.path()), folder / "data" / entry.path().filename());
    }
  }
  return folder;
}

TEST(WineErrorBox, AMissingDataFileIsShownInABoxTitledErrorThenTheRunEndsWith1) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const fs::path folder = dataWithout("lentokone.AML");
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(desktop.launch(demo, wine::windowsProgram(), folder.string()));
  ASSERT_TRUE(wine::answerTheQuestion(desktop, demo, "Return", why)) << why;
  e2e::XWindow box;
  // The text, then where data/ was looked for.
  ASSERT_TRUE(wine::waitForErrorBox(desktop, demo,
                                    "File data/lentokone.AML not found!\\nLooked for the piece's data/ in ",
                                    box, why))
      << why;
  // The box is what the viewer sees: the fullscreen window is gone from the screen.
  for (const e2e::XWindow& w : e2e::namedWindows(desktop.x())) {
    if (w.name == e2e::kDemoTitle) {
      EXPECT_FALSE(e2e::isViewable(desktop.x(), w.id)) << "the demo's window hides the box";
    }
  }
  EXPECT_TRUE(e2e::screenshot(desktop.x(), testing_support::pictureFolder() + "/wine-error-box.png"));
  int status = -1;
  EXPECT_FALSE(demo.waitExit(0.5, status)) << "the run ended before the box was answered";
  ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "Return"));
  ASSERT_TRUE(demo.waitExit(e2e::kStepSeconds, status)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 1) << demo.err();
  EXPECT_NE(wine::unixLines(demo.err()).find("File data/lentokone.AML not found!\n"), std::string::npos)
      << demo.err();
  fs::remove_all(folder);
}

// Started from a console (Wine's cmd, which waits for the program and hands on its status),
// the message goes to the console's streams only: no box waits for an answer.
TEST(WineErrorBox, StartedFromAConsoleTheMessageGoesThereWithNoBox) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const fs::path folder = dataWithout("heightmap.raw");
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(desktop.launchFromConsole(demo, wine::windowsProgram(), folder.string()));
  ASSERT_TRUE(wine::answerTheQuestion(desktop, demo, "Return", why)) << why;
  int status = -1;
  ASSERT_TRUE(e2e::waitForEnd(desktop.x(), demo, status)) << "still running: waiting for a box?\n" << demo.err();
  EXPECT_EQ(status, 1);
  EXPECT_NE(wine::unixLines(demo.err()).find("File data/heightmap.raw not found!\n"), std::string::npos)
      << demo.err();
  EXPECT_FALSE(wine::boxShown(demo, "File data/heightmap.raw not found!")) << demo.err();
  fs::remove_all(folder);
}
}  // namespace
