// The real program under Xvfb: the question, the window with the program's icon, Escape,
// exit status 0.
#include <gtest/gtest.h>

#include "tests/e2e/demo_on_screen.h"
#include "tests/e2e/x_display.h"

namespace {
class Smoke : public e2e::DemoOnScreen {};

TEST_F(Smoke, AnswerTheQuestionSeeTheWindowWithItsIconEscapeEndsWith0) {
  ASSERT_TRUE(start(true));
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  // The task switcher's and the taskbar's picture: the generator's icon, exactly.
  e2e::XDisplay display;
  ASSERT_TRUE(display.open(x()));
  const auto icon = display.icon(window.id);
  ASSERT_EQ(icon.size(), 1u) << "the window shows no icon of its own";
  EXPECT_EQ(icon[0].width, 48);
  std::string why;
  EXPECT_TRUE(e2e::isGeneratorIcon(icon[0], 0, why)) << why;
  e2e::Picture screen;
  EXPECT_TRUE(e2e::waitForPieceOnScreen(x(), demo, "e2e-smoke", screen))
      << "no frame of the piece reached the screen\n" << demo.err();
  endWithEscape();
}
}  // namespace
