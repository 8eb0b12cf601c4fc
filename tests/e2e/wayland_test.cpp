// The demo as a Wayland client (SDL_VIDEODRIVER=wayland) of weston: it asks its question
// (on standard error: SDL shows message boxes on Wayland only through zenity, which this
// machine does not have, and the question then counts as Yes), plays the piece in
// anaglyph, and Escape typed on weston's seat ends it with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/weston.h"
#include "tests/e2e/x_display.h"
#include "tests/support/png_writer.h"

namespace {

TEST(Wayland, UnderWestonItAsksPlaysAndEndsWithEscape) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  e2e::XSession x;
  ASSERT_TRUE(x.start(why, "1024x768x24")) << why;
  e2e::Weston weston;
  ASSERT_TRUE(weston.start(x, why)) << why;
  e2e::Environment environment = weston.clientEnvironment();
  environment["SDL_AUDIODRIVER"] = "dummy";
  e2e::Launched demo;
  ASSERT_TRUE(demo.start(x, e2e::buildFolder() + "/zentrivo", e2e::buildFolder(), environment));

  // Playing: weston's output shows a red/cyan picture.
  e2e::Picture screen;
  bool playing = false;
  for (int tries = 0; tries < 60 && !playing && demo.running(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    playing = e2e::lookAtScreen(x, "e2e-wayland", screen) && e2e::colourSplitShare(screen) > 0.01;
  }
  ASSERT_TRUE(playing) << "no anaglyph picture on weston's output\n" << demo.err();
  EXPECT_NE(demo.err().find("Anaglyphic Mode(highly recommended)?"), std::string::npos)
      << demo.err();

  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, weston.window().id, status)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}

}  // namespace
