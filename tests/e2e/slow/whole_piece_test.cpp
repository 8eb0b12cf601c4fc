// The whole piece left alone under Xvfb: it ends by itself after 186.1 s of music with
// status 0 and the release trace, and gives the desktop its mode back.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "tests/e2e/demo_in_folder.h"

namespace {

TEST(WholePiece, LeftAloneItEndsByItselfAfter186SecondsWith0) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  e2e::ModeScreen screen;
  ASSERT_TRUE(screen.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(e2e::startAnswered(screen.x, demo, e2e::buildFolder(), true, why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForWindow(screen.x, e2e::kDemoTitle, 60.0, window)) << demo.err();
  const auto shown = std::chrono::steady_clock::now();

  int status = -1;
  ASSERT_TRUE(demo.waitExit(240.0, status)) << "still running 240 s after its window showed\n"
                                            << demo.err();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
  EXPECT_EQ(status, 0) << demo.err();
  // The clock starts after start-up, a moment after the window shows.
  EXPECT_GT(seconds, 185.0);
  EXPECT_LT(seconds, 200.0);
  static const std::regex tail(R"((63: this=0x[0-9a-f]{8,} DEALLOCATE data 0x[0-9a-f]{8,}\n){3}$)");
  EXPECT_TRUE(std::regex_search(demo.out(), tail));
  EXPECT_TRUE(screen.atDesktopSize());
}

}  // namespace
