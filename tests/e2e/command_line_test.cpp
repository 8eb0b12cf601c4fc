// The real program's command line, option by option: what it prints, its status and its
// effect. --help and --version print their text alone (no trace) and need no display; a
// refused option names itself, points to --help and ends with 2 before anything is shown;
// --anaglyph and --mono answer the question beforehand; --window starts windowed (the
// screen keeps the desktop's mode); Escape still ends each with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/demo_in_folder.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/x_display.h"
#include "tests/support/child_process.h"

namespace {

struct PrintedCase {
  const char* arguments;
  int status;
  const char* out;   // a regular expression for the whole of standard output
  const char* err;   // the same for standard error
};

void PrintTo(const PrintedCase& c, std::ostream* out) { *out << c.arguments; }

class PrintedOptions : public testing::TestWithParam<PrintedCase> {};

// No display at all: the text must come before any window is thought of.
TEST_P(PrintedOptions, PrintTheirTextAloneAndEndWithTheirStatus) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  const PrintedCase& c = GetParam();
  const testing_support::ChildResult r = testing_support::runCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY '" + e2e::buildFolder() + "/zentrivo' " + c.arguments,
      e2e::buildFolder());
  EXPECT_EQ(r.exitStatus, c.status) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
  EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, PrintedOptions,
    testing::Values(
        PrintedCase{"--help", 0, R"(Usage: zentrivo \[options\]\n[^]*--window[^]*)", ""},
        PrintedCase{"-h", 0, R"(Usage: zentrivo \[options\]\n[^]*)", ""},
        PrintedCase{"--version", 0, R"(zentrivo [0-9]+\.[0-9]+\.[0-9]+\n)", ""},
        PrintedCase{"--bogus", 2, "", "zentrivo: unknown option '--bogus'\nTry 'zentrivo --help'.\n"},
        PrintedCase{"--window=no", 2, "",
                    "zentrivo: option '--window' takes no value \\(in '--window=no'\\)\n"
                    "Try 'zentrivo --help'.\n"},
        PrintedCase{"--mono 1", 2, "", "zentrivo: unexpected argument '1'[^\n]*\nTry 'zentrivo --help'.\n"},
        PrintedCase{"--mono --anaglyph", 2, "", "zentrivo: '--mono' and '--anaglyph' exclude each other\n.*\n"}),
    [](const testing::TestParamInfo<PrintedCase>& info) {
      std::string name = info.param.arguments;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

struct PlayingCase {
  std::vector<std::string> arguments;
  bool asks;        // the question is shown (then answered Yes)
  bool anaglyph;    // the frames drawn
  bool fullscreen;  // the screen switched to the demo's mode
  const char* label;
};

void PrintTo(const PlayingCase& c, std::ostream* out) { *out << c.label; }

class PlayingOptions : public testing::TestWithParam<PlayingCase> {};

// Waits for the demo's window, answering the question with Return when it is shown; false
// when the question is shown where it must not be, or no window comes.
bool waitForWindow(const e2e::XSession& x, e2e::Launched& demo, bool asks, e2e::XWindow& window,
                   std::string& why) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(e2e::kStepSeconds);
  bool answered = false;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const e2e::XWindow& w : e2e::namedWindows(x)) {
      if (w.name == e2e::kQuestionTitle && w.width > 1 && e2e::isViewable(x, w.id)) {
        if (!asks) {
          why = "the question was asked although the command line answered it";
          return false;
        }
        if (!answered) answered = e2e::pressKey(x, w.id, "Return");
      }
      if (w.name == e2e::kDemoTitle && w.width > 1 && e2e::isViewable(x, w.id)) {
        window = w;
        if (asks && !answered) why = "the window came without the question";
        return !asks || answered;
      }
    }
    int status = 0;
    if (demo.waitExit(0.0, status)) {
      why = "it ended with status " + std::to_string(status) + "\n" + demo.err();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  why = "no demo window\n" + demo.err();
  return false;
}

TEST_P(PlayingOptions, AnswerTheQuestionOrStartWindowedAndEscapeEndsWith0) {
  const PlayingCase& c = GetParam();
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  e2e::ModeScreen screen;
  ASSERT_TRUE(screen.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(demo.start(screen.x, e2e::buildFolder() + "/zentrivo", e2e::buildFolder(),
                         {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}, c.arguments));
  e2e::XWindow window;
  ASSERT_TRUE(waitForWindow(screen.x, demo, c.asks, window, why)) << why;
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  if (c.fullscreen) {
    EXPECT_TRUE(screen.waitForDesktopSize(false, e2e::kStepSeconds)) << "not fullscreen";
  }

  // A frame of the piece, in the window's part of the screen.
  e2e::Picture frame;
  const e2e::XWindow shown = c.fullscreen ? e2e::XWindow{window.id, "", 800, 600, 0, 0} : window;
  ASSERT_TRUE(e2e::waitForPieceInWindow(screen.x, demo, shown, std::string("e2e-options-") + c.label,
                                        frame))
      << "no frame of the piece\n" << demo.err();
  if (c.anaglyph) {
    EXPECT_GT(e2e::colourSplitShare(frame), 0.01) << "no red/cyan split";
  } else {
    EXPECT_LT(e2e::colourSplitShare(frame), 0.001) << "a mono frame with colour fringes";
  }
  // Windowed, the screen kept the desktop's size all along, a frame of the piece later.
  if (!c.fullscreen) {
    EXPECT_TRUE(screen.atDesktopSize()) << "the display mode was switched";
  }

  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(screen.x, demo, window.id, status)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_TRUE(screen.atDesktopSize());
}

INSTANTIATE_TEST_SUITE_P(
    Options, PlayingOptions,
    testing::Values(PlayingCase{{"--anaglyph"}, false, true, true, "anaglyph"},
                    PlayingCase{{"--mono", "--window"}, false, false, false, "mono_window"},
                    PlayingCase{{"--window"}, true, true, false, "window"}),
    [](const testing::TestParamInfo<PlayingCase>& info) { return std::string(info.param.label); });

}  // namespace
