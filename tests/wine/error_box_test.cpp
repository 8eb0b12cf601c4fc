// Messages that end the run, as a Windows user meets them. Started without a console (as
// by a double-click; the tests start it with its streams sent to files), a missing data
// file ends the run with its message in a box titled "Error", shown over the desktop with
// its mode back and the demo's window out of the way, and the same text on standard error
// and status 1 as on Linux. Started from a console, no box: the console shows the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/music/decoded_track.h"
#include "tests/support/png_writer.h"
#include "tests/wine/wine_desktop.h"

namespace fs = std::filesystem;

namespace {
std::string windowsFolder() { return fs::path(wine::windowsProgram()).parent_path().string(); }

// A folder whose data/ links to every file of the build's but `missing`.
fs::path dataWithout(const std::string& missing) {
  const fs::path folder = music_testing::scratchFolder();
  fs::create_directory(folder / "data");
  for (const auto& entry : fs::directory_iterator(fs::path(windowsFolder()) / "data")) {
    if (entry.path().filename() != missing) {
      fs::create_symlink(fs::canonical(entry.path()), folder / "data" / entry.path().filename());
    }
  }
  return folder;
}

// Windows ends its lines with CR LF; the checks read them as lines.
std::string unixLines(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Wine's own line for a box it shows (WINEDEBUG=+msgbox), with its text.
bool boxShown(const e2e::Launched& demo, const std::string& text) {
  return demo.err().find("MSGBOX_OnInit L\"" + text + "\"") != std::string::npos;
}

// Starts the program in the folder and answers the question with Return (Yes).
bool startAnsweredYes(wine::WineDesktop& desktop, e2e::Launched& demo, const fs::path& folder,
                      std::string& why) {
  if (!desktop.launch(demo, wine::windowsProgram(), folder.string())) {
    why = "cannot start wine";
    return false;
  }
  e2e::XWindow box;
  if (!e2e::waitForWindow(desktop.x(), e2e::kQuestionTitle, 60.0, box)) {
    why = "no question box\n" + demo.err();
    return false;
  }
  return e2e::pressKey(desktop.x(), box.id, "Return");
}

TEST(WineErrorBox, AMissingDataFileIsShownInABoxTitledErrorThenTheRunEndsWith1) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const fs::path folder = dataWithout("lentokone.AML");
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(startAnsweredYes(desktop, demo, folder, why)) << why;
  e2e::XWindow box;
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), "Error", 60.0, box)) << demo.err();
  EXPECT_TRUE(boxShown(demo, "File data/lentokone.AML not found!")) << demo.err();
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
  ASSERT_TRUE(demo.waitExit(60.0, status)) << demo.err();
  EXPECT_EQ(status, 1);
  EXPECT_NE(unixLines(demo.err()).find("File data/lentokone.AML not found!\n"), std::string::npos)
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
  e2e::XWindow box;
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kQuestionTitle, 60.0, box)) << demo.err();
  ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "Return"));
  int status = -1;
  ASSERT_TRUE(demo.waitExit(60.0, status)) << "still running: waiting for a box?\n" << demo.err();
  EXPECT_EQ(status, 1);
  EXPECT_NE(unixLines(demo.err()).find("File data/heightmap.raw not found!\n"), std::string::npos)
      << demo.err();
  EXPECT_FALSE(boxShown(demo, "File data/heightmap.raw not found!")) << demo.err();
  fs::remove_all(folder);
}
}  // namespace
