// The fixture of the end-to-end tests that run the demo on a plain X screen of their own:
// skipped when the build has no demo to run; start() brings up the screen and the demo
// with the question answered, endWithEscape() ends it the way a viewer does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/demo_driver.h"

namespace e2e {

class DemoOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveDemo(why)) GTEST_SKIP() << why;
  }

  // An 800x600 screen, then the demo answered Yes (anaglyph) or No, up to its window.
  testing::AssertionResult start(bool anaglyph) {
    if (!x.start(why) || !startDemo(x, demo, anaglyph, window, why)) {
      return testing::AssertionFailure() << why;
    }
    return testing::AssertionSuccess();
  }

  // Escape, pressed until the demo ends (on `onWindow`, or the first window), ends it with 0.
  void endWithEscape(unsigned long onWindow = 0) {
    int status = -1;
    ASSERT_TRUE(escapeUntilEnd(x, demo, onWindow != 0 ? onWindow : window.id, status))
        << "Escape did not end the demo\n" << demo.err();
    EXPECT_EQ(status, 0) << demo.err();
  }

  std::string why;
  XSession x;
  Launched demo;
  XWindow window;
};

}  // namespace e2e
