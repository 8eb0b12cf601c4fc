// A key pressed and released between two frames, made certain by holding the demo's
// frame back: the process is stopped, the tap is typed, and the process goes on, so both
// the press and the release wait for it before its next frame (as when a loaded
// machine's frame outlasts a brief tap). The tap still counts: Escape ends the run with
// 0, F1 restarts it in a window.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/demo_on_screen.h"

namespace {

struct TapCase {
  const char* key;
  bool ends;  // the run ends (Escape), or a new pass opens a new window (F1)
};

// Names the case in test output.
void PrintTo(const TapCase& c, std::ostream* out) { *out << c.key; }

class HeldFrame : public e2e::DemoOnScreen, public testing::WithParamInterface<TapCase> {};

TEST_P(HeldFrame, ATapBeforeTheNextFrameCounts) {
  ASSERT_TRUE(start(false));
  e2e::Picture drawing;  // the loop draws
  ASSERT_TRUE(e2e::waitForPieceOnScreen(x(), demo, "e2e-key-tap", drawing))
      << "no frame of the piece reached the screen\n" << demo.err();
  e2e::runOnDisplay(x(), "xdotool windowfocus --sync " + std::to_string(window.id));

  ASSERT_EQ(::kill(demo.pid(), SIGSTOP), 0);
  const bool typed = e2e::tapKey(x(), GetParam().key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(::kill(demo.pid(), SIGCONT), 0);
  ASSERT_TRUE(typed);

  int status = -1;
  if (GetParam().ends) {
    ASSERT_TRUE(demo.waitExit(20.0, status)) << "the tap of Escape went unseen\n" << demo.err();
    EXPECT_EQ(status, 0) << demo.err();
    return;
  }
  e2e::XWindow again;
  ASSERT_TRUE(e2e::waitForNewWindow(x(), demo, window.id, again)) << "the tap of F1 went unseen\n"
                                                          << demo.err();
  endWithEscape(again.id);
}

INSTANTIATE_TEST_SUITE_P(EscapeOrF1, HeldFrame,
                         testing::Values(TapCase{"Escape", true}, TapCase{"F1", false}),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
