// The real program under Xvfb: the question, the window, Escape, exit status 0.
#include <gtest/gtest.h>

#include "tests/e2e/demo_on_screen.h"
#include "tests/e2e/x_display.h"

namespace {
class Smoke : public e2e::DemoOnScreen {};

TEST_F(Smoke, AnswerTheQuestionSeeTheWindowEscapeEndsWith0) {
  ASSERT_TRUE(start(true));
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  e2e::Picture screen;
  EXPECT_TRUE(e2e::waitForPieceOnScreen(x(), demo, "e2e-smoke", screen))
      << "no frame of the piece reached the screen\n" << demo.err();
  endWithEscape();
}
}  // namespace
