// The demo under a window manager (openbox), as on a desktop: the question box comes up
// on top with the focus and answers to Return and Escape; fullscreen covers the whole
// screen with nothing above it and takes the focus; F1 gives a decorated window whose
// client area is 800 by 600, and the manager's close button ends the run with 0.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/window_manager.h"
#include "tests/e2e/x_display.h"
#include "tests/support/png_writer.h"

namespace {

// An 800x600 screen with a window manager and a connection to look at it.
struct Desktop {
  e2e::XSession x;
  e2e::WindowManager manager;
  e2e::XDisplay display;
  bool start(std::string& why) {
    return x.start(why) && manager.start(x, why) && display.open(x);
  }
  // True when the window's frame has the focus (the focus may sit on a child of it).
  bool focused(unsigned long window) {
    return display.topLevel(display.focus()) == display.topLevel(window);
  }
};

struct AnswerCase {
  const char* key;
  bool anaglyph;
};

// Names the case in test output.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.key; }

class ManagedAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(ManagedAnswer, TheBoxAndThenTheFullscreenWindowAreOnTopWithTheFocus) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  Desktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  e2e::XWindow box;
  ASSERT_TRUE(e2e::launchDemo(desktop.x, demo, e2e::buildFolder(), box, why)) << why;
  EXPECT_TRUE(e2e::within(5.0, [&] { return desktop.focused(box.id); })) << "the box has no focus";
  EXPECT_EQ(desktop.display.shownAbove(desktop.display.topLevel(box.id)), 0);
  // Typed where the focus is, as a person would, with no window picked for the key.
  ASSERT_TRUE(e2e::tapKey(desktop.x, GetParam().key));

  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x, demo, window)) << demo.err();
  EXPECT_TRUE(e2e::within(5.0, [&] { return desktop.focused(window.id); })) << "no focus";
  // The manager frames the window a moment after it is made, and then makes it fullscreen.
  unsigned long frame = 0;
  int x = -1, y = -1, width = 0, height = 0;
  EXPECT_TRUE(e2e::within(10.0, [&] {
    frame = desktop.display.topLevel(window.id);
    return desktop.display.geometry(frame, x, y, width, height) && x == 0 && y == 0 &&
           width == 800 && height == 600;
  })) << "fullscreen covers " << width << "x" << height << "+" << x << "+" << y;
  EXPECT_EQ(desktop.display.shownAbove(frame), 0) << "something on top of the fullscreen window";

  e2e::Picture screen;  // the intro
  ASSERT_TRUE(e2e::waitForPieceOnScreen(desktop.x, demo, std::string("e2e-managed-") + GetParam().key,
                                        screen))
      << "no frame of the piece reached the screen\n" << demo.err();
  EXPECT_GT(e2e::litShare(screen), 0.01) << "a black screen";
  if (GetParam().anaglyph) {
    EXPECT_GT(e2e::colourSplitShare(screen), 0.01) << "Return: no red/cyan split";
  } else {
    EXPECT_LT(e2e::colourSplitShare(screen), 0.001) << "Escape: colour fringes";
  }

  // One tap, where the focus is: the demo has it, and a tap counts however short.
  ASSERT_TRUE(e2e::tapKey(desktop.x, "Escape"));
  int status = -1;
  ASSERT_TRUE(demo.waitExit(20.0, status)) << "one tap of Escape did not end the demo\n"
                                           << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}

INSTANTIATE_TEST_SUITE_P(ReturnOrEscape, ManagedAnswer,
                         testing::Values(AnswerCase{"Return", true}, AnswerCase{"Escape", false}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(Managed, F1GivesADecoratedWindowOf800By600AndTheCloseButtonEndsWith0) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  Desktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::startDemo(desktop.x, demo, false, window, why)) << why;
  ASSERT_TRUE(e2e::within(5.0, [&] { return desktop.focused(window.id); }));
  ASSERT_TRUE(e2e::tapKey(desktop.x, "F1"));

  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x, demo, window.id, windowed)) << "F1 made no new window\n"
                                                                     << demo.err();
  int cx = 0, cy = 0, cw = 0, ch = 0, fx = 0, fy = 0, fw = 0, fh = 0;
  // The manager puts its frame around the window a moment after the window is made.
  unsigned long frame = 0;
  ASSERT_TRUE(e2e::within(10.0, [&] {
    frame = desktop.display.topLevel(windowed.id);
    return desktop.display.geometry(windowed.id, cx, cy, cw, ch) &&
           desktop.display.geometry(frame, fx, fy, fw, fh) && fh > ch;
  })) << "no decorations: frame " << fw << "x" << fh << ", client " << cw << "x" << ch;
  EXPECT_EQ(cw, 800);
  EXPECT_EQ(ch, 600);
  EXPECT_TRUE(e2e::within(5.0, [&] { return desktop.focused(windowed.id); })) << "no focus";

  // The close button sits at the right end of the title bar, above the client area.
  const int left = cx - fx, top = cy - fy;
  const std::string click = "xdotool mousemove " + std::to_string(fx + fw - left - 10) + " " +
                            std::to_string(fy + top / 2) + " click 1";
  e2e::runOnDisplay(desktop.x, click);
  int status = -1;
  ASSERT_TRUE(demo.waitExit(20.0, status)) << "the close button did not end the demo\n"
                                           << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}

}  // namespace
