// The fixture of the end-to-end tests that run the demo on a screen of their own: skipped
// when the build has no demo to run; start() brings up the screen and the demo with the
// question answered, endWithEscape() ends it the way a viewer does. The screen is a plain
// 800x600 one (DemoOnScreen) or a desktop that can switch modes (DemoOnModeScreen).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/demo_in_folder.h"

namespace e2e {

// The X session of either kind of screen.
inline const XSession& sessionOf(const XSession& screen) { return screen; }
inline const XSession& sessionOf(const ModeScreen& screen) { return screen.x; }

template <typename Screen>
class DemoOn : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveDemo(why)) GTEST_SKIP() << why;
  }

  // The screen, then the demo answered Yes (anaglyph) or No, up to its window.
  testing::AssertionResult start(bool anaglyph) {
    if (!screen.start(why) || !startDemo(x(), demo, anaglyph, window, why)) {
      return testing::AssertionFailure() << why;
    }
    return testing::AssertionSuccess();
  }

  // Escape, pressed until the demo ends (on `onWindow`, or the first window), ends it with 0.
  void endWithEscape(unsigned long onWindow = 0) {
    int status = -1;
    ASSERT_TRUE(escapeUntilEnd(x(), demo, onWindow != 0 ? onWindow : window.id, status))
        << "Escape did not end the demo\n" << demo.err();
    EXPECT_EQ(status, 0) << demo.err();
  }

  const XSession& x() const { return sessionOf(screen); }

  std::string why;
  Screen screen;
  Launched demo;
  XWindow window;
};

using DemoOnScreen = DemoOn<XSession>;
using DemoOnModeScreen = DemoOn<ModeScreen>;

}  // namespace e2e
