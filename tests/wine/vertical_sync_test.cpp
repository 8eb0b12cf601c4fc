// Vertical sync on Windows: the program asks the driver for a swap interval of 1 through
// wglSwapIntervalEXT, which Wine lists, and for 0 with ZENTRIVO_VSYNC=0. Xvfb has no
// vertical blank, so only the call itself can be seen: Wine's wgl channel traces it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/wine/wine_desktop.h"

namespace {
constexpr const char* kTraced = "X11DRV_wglSwapIntervalEXT (";

TEST(WineVerticalSync, TheProgramAsksForIntervalOneAndForZeroWhenTurnedOff) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  desktop.addDebugChannels("+wgl");
  struct Case {
    const char* setting;  // "" : unset
    const char* interval;
  };
  for (const Case c : {Case{"", "1"}, Case{"0", "0"}}) {
    SCOPED_TRACE(std::string("ZENTRIVO_VSYNC=") + c.setting);
    desktop.setEnvironment("ZENTRIVO_VSYNC", c.setting);
    e2e::Launched demo;
    ASSERT_TRUE(desktop.launch(demo, wine::windowsProgram(), wine::windowsFolder()));
    ASSERT_TRUE(wine::answerTheQuestion(desktop, demo, "n", why)) << why;
    e2e::XWindow window;
    ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) << demo.err();
    int status = -1;
    ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, 1.0));
    EXPECT_EQ(status, 0);
    // The window exists only once its context is current and its interval asked for.
    const std::string err = demo.err();
    const size_t call = err.find(kTraced);
    ASSERT_NE(call, std::string::npos) << "no swap interval asked for";
    EXPECT_EQ(err.substr(call + std::string(kTraced).size(), 2), std::string(c.interval) + ")");
    EXPECT_EQ(err.find(kTraced, call + 1), std::string::npos) << "asked more than once";
  }
}
}  // namespace
