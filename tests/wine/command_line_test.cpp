// The Windows program takes the Linux program's options. On a screen whose only mode is
// not 800x600 (Wine lists the screen's own mode), --mono --window plays in a window of
// exactly 800x600 with no box at all (neither the question nor the failed mode switch's)
// and plain frames; an option it does not know is shown in a box titled "Error", as every
// message that ends a run started without a console is, and the run ends with 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/x_display.h"
#include "tests/wine/wine_desktop.h"

namespace {
TEST(WineCommandLine, OptionsAnswerTheQuestionAndStartWindowedARefusalShowsItsBox) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why, "1024x768x24")) << why;

  e2e::Launched refused;
  ASSERT_TRUE(desktop.launch(refused, wine::windowsProgram(), wine::windowsFolder(), {}, {"--bogus"}));
  e2e::XWindow box;
  ASSERT_TRUE(wine::waitForErrorBox(desktop, refused, "zentrivo: unknown option '--bogus'", box, why))
      << why;
  ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "Return"));
  int status = -1;
  ASSERT_TRUE(refused.waitExit(e2e::kStepSeconds, status)) << refused.err();
  EXPECT_EQ(wine::exitCode(refused, status), 2) << refused.err();
  EXPECT_NE(wine::unixLines(refused.err()).find("zentrivo: unknown option '--bogus'\nTry 'zentrivo --help'.\n"),
            std::string::npos)
      << refused.err();

  e2e::Launched demo;
  ASSERT_TRUE(desktop.launch(demo, wine::windowsProgram(), wine::windowsFolder(), {}, {"--mono", "--window"}));
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  e2e::Picture frame;
  ASSERT_TRUE(e2e::waitForPieceInWindow(desktop.x(), demo, window, "wine-mono-window", frame))
      << "no frame of the piece in the window\n" << demo.err();
  EXPECT_LT(e2e::colourSplitShare(frame), 0.001) << "a mono frame with colour fringes";
  EXPECT_FALSE(wine::boxShown(demo, "")) << "a box was shown\n" << demo.err();
  // Escape held for a second: a frame under Wine on a loaded machine can outlast a shorter press.
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, 1.0)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
}
}  // namespace
