// The real program under Xvfb: the question, the window, Escape, exit status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/support/png_writer.h"

namespace {
TEST(Smoke, AnswerTheQuestionSeeTheWindowEscapeEndsWith0) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  e2e::XSession x;
  ASSERT_TRUE(x.start(why)) << why;

  e2e::Launched demo;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::startDemo(x, demo, true, window, why)) << why;
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  sleep(2);  // a few frames into the piece
  EXPECT_TRUE(e2e::screenshot(x, testing_support::pictureFolder() + "/e2e-smoke.png"));

  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, window.id, status)) << "Escape did not end the demo\n"
                                                                << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}
}  // namespace
