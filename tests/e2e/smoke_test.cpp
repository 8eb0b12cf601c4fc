// The real program under Xvfb: the question, the window, Escape, exit status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/demo_on_screen.h"
#include "tests/support/png_writer.h"

namespace {
class Smoke : public e2e::DemoOnScreen {};

TEST_F(Smoke, AnswerTheQuestionSeeTheWindowEscapeEndsWith0) {
  ASSERT_TRUE(start(true));
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  sleep(2);  // a few frames into the piece
  EXPECT_TRUE(e2e::screenshot(x(), testing_support::pictureFolder() + "/e2e-smoke.png"));
  endWithEscape();
}
}  // namespace
