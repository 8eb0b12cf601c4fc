// The Windows build fullscreen under Wine when another program takes the focus, as Alt+Tab
// to Notepad does: the demo's window minimises and the desktop gets its own mode back, the
// music plays on; made active again, the window switches the screen to 800x600 again, fills
// it and shows the scene of the music's position. Windowed, the other program's focus
// changes nothing. The screen is 1024x768 with an 800x600 mode offered besides (RandR), so
// that every switch of the display can be seen in the screen's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/wine/reference_frames.h"
#include "tests/wine/wine_desktop.h"

namespace {
constexpr double kTunnelShown = 32.0;  // music seconds: well after the first cut (27.42 s)

size_t framesShown(const e2e::Launched& demo) { return wine::frameTimes(demo.err()).size(); }

bool screenIs(e2e::XDisplay& display, int width, int height) {
  int w = 0, h = 0;
  return display.screenSize(w, h) && w == width && h == height;
}

std::string screenSize(e2e::XDisplay& display) {
  int w = 0, h = 0;
  display.screenSize(w, h);
  return std::to_string(w) + "x" + std::to_string(h);
}

TEST(WineFocus, FullscreenGivesWayToAnotherProgramAndComesBackWindowedNothingChanges) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  std::vector<e2e::Picture> references;  // the intro, and the tunnel
  ASSERT_TRUE(wine::referenceFrames({4.0, kTunnelShown}, references));
  wine::WineDesktop desktop;
  desktop.offerScreenMode(800, 600);
  ASSERT_TRUE(desktop.start(why, "1024x768x24")) << why;
  desktop.addDebugChannels("+wgl");  // the frames' times
  e2e::XDisplay& display = desktop.display();
  e2e::Launched demo;
  ASSERT_TRUE(desktop.launch(demo, wine::windowsProgram(), wine::windowsFolder()));
  ASSERT_TRUE(wine::answerTheQuestion(desktop, demo, "n", why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  ASSERT_TRUE(e2e::within(e2e::kStepSeconds, [&] { return screenIs(display, 800, 600) && framesShown(demo) > 0; }))
      << "no fullscreen frame on an 800x600 screen: the screen is " << screenSize(display) << ", "
      << framesShown(demo) << " frames\n"
      << wine::untraced(demo.err());
  const double first = wine::frameTimes(demo.err()).front();

  // Another program takes the focus.
  e2e::Launched notepad;
  e2e::XWindow other;
  ASSERT_TRUE(desktop.launchWine(notepad, {"notepad"}, wine::windowsFolder()));
  ASSERT_TRUE(e2e::waitForProgramWindow(desktop.x(), notepad, "Untitled - Notepad", other, why)) << why;
  ASSERT_TRUE(e2e::activateWindow(desktop.x(), other.id));
  EXPECT_TRUE(e2e::within(e2e::kStepSeconds, [&] {
    return screenIs(display, 1024, 768) && !e2e::isViewable(desktop.x(), window.id);
  })) << "with Notepad active the screen is " << screenSize(display) << " and the demo's window "
      << (e2e::isViewable(desktop.x(), window.id) ? "is shown" : "is not shown");
  const size_t whenAway = framesShown(demo);

  // Back once the music has gone on to the tunnel (no sound device: the clock runs in real
  // time from the first frame).
  std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, first + kTunnelShown - wine::rawSecondsNow())));
  EXPECT_EQ(framesShown(demo), whenAway) << "frames drawn while minimised";
  ASSERT_TRUE(e2e::activateWindow(desktop.x(), window.id));
  EXPECT_TRUE(e2e::within(e2e::kStepSeconds, [&] {
    return screenIs(display, 800, 600) && e2e::isViewable(desktop.x(), window.id) &&
           framesShown(demo) > whenAway + 10;
  })) << "back in the demo the screen is " << screenSize(display) << ", "
      << framesShown(demo) - whenAway << " frames since";
  int x = -1, y = -1, width = 0, height = 0;
  EXPECT_TRUE(display.geometry(display.topLevel(window.id), x, y, width, height) && x == 0 && y == 0 &&
              width == 800 && height == 600)
      << "the window covers " << width << "x" << height << "+" << x << "+" << y;
  e2e::Picture back;
  ASSERT_TRUE(e2e::lookAtScreen(desktop.x(), "wine-focus-back", back));
  EXPECT_LT(e2e::meanDifference(back, references[1]), e2e::meanDifference(back, references[0]))
      << "back in the demo, not the scene of the music's position";

  // Windowed (F1), on the desktop's mode: Notepad's focus changes nothing.
  ASSERT_TRUE(e2e::pressKey(desktop.x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), demo, window.id, windowed)) << demo.err();
  ASSERT_TRUE(e2e::within(e2e::kStepSeconds, [&] { return screenIs(display, 1024, 768); }))
      << "windowed, the screen is " << screenSize(display);
  ASSERT_TRUE(e2e::activateWindow(desktop.x(), other.id));
  const size_t withNotepad = framesShown(demo);
  EXPECT_TRUE(e2e::within(e2e::kStepSeconds, [&] { return framesShown(demo) > withNotepad + 10; }))
      << "windowed, no frames while Notepad has the focus";
  EXPECT_TRUE(e2e::isViewable(desktop.x(), windowed.id)) << "windowed, the demo's window went";
  EXPECT_TRUE(screenIs(display, 1024, 768)) << "windowed, the screen is " << screenSize(display);

  // The viewer goes back to the window (a key typed while Notepad is the active program
  // goes to Notepad) and ends the piece.
  ASSERT_TRUE(e2e::activateWindow(desktop.x(), windowed.id));
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, windowed.id, status, 1.0)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
}

}  // namespace
