// The real program driven as a viewer would: the question's answer picks anaglyph or
// mono frames, Escape and the window manager's close request end the run with the
// release trace, F1 restarts from the first scene in the other display mode (twice),
// and a minimised window stops drawing while the music's clock runs on (also under a
// window manager).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <thread>

#include "tests/e2e/demo_in_folder.h"
#include "tests/e2e/demo_on_screen.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/window_manager.h"
#include "tests/support/child_process.h"
#include "tests/support/png_writer.h"

namespace {
using e2e::Picture;

// The trace's last three lines are the three mesh sets' releases.
bool endsWithReleaseLines(const std::string& out) {
  static const std::regex tail(
      R"((63: this=0x[0-9a-f]{8,} DEALLOCATE data 0x[0-9a-f]{8,}\n){3}$)");
  return std::regex_search(out, tail);
}

constexpr const char* kNoPiece = "no frame of the piece in the window\n";

// Mono reference frames of the piece at those music times, from the offline renderer.
bool referenceFrame(double seconds, Picture& out) {
  // A file of this process's own, read and removed: cases that need the same frame run
  // side by side.
  const std::string path = testing_support::pictureFolder() + "/e2e-reference-" +
                           std::to_string(static_cast<int>(seconds * 10)) + "-" +
                           std::to_string(getpid()) + ".png";
  const std::string command = "'" + e2e::buildFolder() + "/zentrivo-capture' --mono --at " +
                              std::to_string(seconds) + " --png '" + path + "'";
  const testing_support::ChildResult run =
      testing_support::runCommand("SDL_VIDEODRIVER=offscreen " + command + " >/dev/null",
                                  e2e::buildFolder());
  const bool read = run.exitStatus == 0 && e2e::readPicture(path, out);
  std::remove(path.c_str());
  return read;
}

struct AnswerCase {
  bool anaglyph;
  const char* label;
};

// Names the case in test output.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.label; }

class Answer : public e2e::DemoOnScreen, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answer, PicksTheFramesAndEscapeEndsWith0AndTheReleaseTrace) {
  ASSERT_TRUE(start(GetParam().anaglyph));
  Picture frame;  // the intro's mesh
  ASSERT_TRUE(e2e::waitForPieceInWindow(x(), demo, window, std::string("e2e-answer-") + GetParam().label,
                                   frame))
      << kNoPiece << demo.err();
  EXPECT_GT(e2e::litShare(frame), 0.01) << "a black frame";
  if (GetParam().anaglyph) {
    EXPECT_GT(e2e::colourSplitShare(frame), 0.01) << "no red/cyan split";
  } else {
    EXPECT_LT(e2e::colourSplitShare(frame), 0.001) << "a mono frame with colour fringes";
  }

  endWithEscape();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(endsWithReleaseLines(demo.out())) << demo.out().substr(demo.out().size() - 400);
}

INSTANTIATE_TEST_SUITE_P(YesOrNo, Answer,
                         testing::Values(AnswerCase{true, "yes"}, AnswerCase{false, "no"}),
                         [](const auto& info) { return std::string(info.param.label); });

class Viewer : public e2e::DemoOnModeScreen {};

TEST_F(Viewer, TheWindowManagersCloseRequestEndsWith0AndTheReleaseTrace) {
  ASSERT_TRUE(start(false));
  Picture playing;
  ASSERT_TRUE(e2e::waitForPieceInWindow(x(), demo, window, "e2e-close-request", playing))
      << kNoPiece << demo.err();
  ASSERT_TRUE(screen.display.requestClose(window.id));
  int status = -1;
  ASSERT_TRUE(demo.waitExit(20.0, status)) << "the close request did not end the demo\n"
                                           << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_TRUE(endsWithReleaseLines(demo.out()));
  EXPECT_TRUE(screen.atDesktopSize());
}

// The desktop's request to end (what SDL makes of SIGTERM and SIGINT) closes the window:
// status 0, the release trace, the desktop's mode back.
class Interrupt : public e2e::DemoOnModeScreen, public testing::WithParamInterface<int> {};

TEST_P(Interrupt, EndsWith0AndGivesTheDesktopModeBack) {
  ASSERT_TRUE(start(false));
  ASSERT_TRUE(screen.waitForDesktopSize(false, 10.0)) << "not fullscreen";
  Picture playing;
  ASSERT_TRUE(e2e::waitForPieceInWindow(x(), demo, window, "e2e-interrupt", playing))
      << kNoPiece << demo.err();
  ASSERT_EQ(::kill(demo.pid(), GetParam()), 0);
  int status = -1;
  ASSERT_TRUE(demo.waitExit(20.0, status)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_TRUE(endsWithReleaseLines(demo.out()));
  EXPECT_TRUE(screen.atDesktopSize());
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

// Fullscreen changes the screen to 800x600 here; windowed leaves the desktop's 1024x768.
TEST_F(Viewer, F1RestartsFromTheFirstSceneWindowedAndASecondF1ReturnsToFullscreen) {
  Picture intro, tunnel;
  ASSERT_TRUE(referenceFrame(1.5, intro));
  ASSERT_TRUE(referenceFrame(31.0, tunnel));
  ASSERT_TRUE(start(false));
  EXPECT_TRUE(screen.waitForDesktopSize(false, 10.0)) << "the first pass is not fullscreen";

  // Into the tunnel, at 27.4 s of the music.
  Picture before;
  const auto inTheTunnel = [&] {
    return e2e::lookAtWindow(x(), window, "e2e-f1-before", before) && e2e::showsThePiece(before) &&
           e2e::meanDifference(before, tunnel) < e2e::meanDifference(before, intro);
  };
  ASSERT_TRUE(demo.waitFor(inTheTunnel, 30.0 + e2e::kStepSeconds))
      << "the tunnel never showed\n" << demo.err();

  ASSERT_TRUE(e2e::pressKey(x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(x(), demo, window.id, windowed)) << demo.err();
  EXPECT_TRUE(screen.waitForDesktopSize(true, 10.0)) << "the second pass is not windowed";
  Picture after;
  ASSERT_TRUE(e2e::waitForPieceInWindow(x(), demo, windowed, "e2e-f1-after", after))
      << kNoPiece << demo.err();
  EXPECT_LT(e2e::meanDifference(after, intro), e2e::meanDifference(after, tunnel))
      << "the new pass did not start from the intro";

  ASSERT_TRUE(e2e::pressKey(x(), windowed.id, "F1"));
  e2e::XWindow again;
  ASSERT_TRUE(e2e::waitForNewWindow(x(), demo, windowed.id, again)) << demo.err();
  EXPECT_TRUE(screen.waitForDesktopSize(false, 10.0)) << "the third pass is not fullscreen";

  endWithEscape(again.id);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(screen.atDesktopSize());
  EXPECT_TRUE(endsWithReleaseLines(demo.out()));
}

// On a bare X server, and under a window manager that takes the minimise request.
class Minimise : public e2e::DemoOnModeScreen, public testing::WithParamInterface<bool> {};

TEST_P(Minimise, ItStopsDrawingAndRestoredItShowsTheSceneOfTheMusicsPosition) {
  Picture intro, tunnel;
  ASSERT_TRUE(referenceFrame(4.0, intro));
  ASSERT_TRUE(referenceFrame(32.0, tunnel));
  ASSERT_TRUE(screen.start(why)) << why;
  e2e::WindowManager manager;
  if (GetParam()) {
    ASSERT_TRUE(manager.start(x(), why)) << why;
  }
  ASSERT_TRUE(e2e::startAnswered(x(), demo, e2e::buildFolder(), false, why)) << why;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(e2e::waitForDemoWindow(x(), demo, window)) << demo.err();

  Picture shown;
  ASSERT_TRUE(e2e::waitForPieceInWindow(x(), demo, window, "e2e-minimise-before", shown))
      << kNoPiece << demo.err();
  // The CPU it takes over a while, drawing and then minimised.
  const auto cpuOver = [&](double seconds) {
    const double from = e2e::cpuSeconds(demo.pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return e2e::cpuSeconds(demo.pid()) - from;
  };
  const double drawing = cpuOver(3.0);
  EXPECT_LT(e2e::meanDifference(shown, intro), e2e::meanDifference(shown, tunnel));

  ASSERT_TRUE(screen.display.minimise(window.id));
  ASSERT_TRUE(demo.waitFor([&] { return !e2e::isViewable(x(), window.id); }, e2e::kStepSeconds))
      << "the window is still shown after the minimise request\n" << demo.err();
  const double idle = cpuOver(3.0);
  EXPECT_LT(idle, 0.2 * drawing) << "CPU seconds in 3 s: drawing " << drawing << ", minimised "
                                 << idle;

  // Back 32 s after the start: the music went on, so the tunnel is showing.
  std::this_thread::sleep_until(started + std::chrono::seconds(32));
  ASSERT_TRUE(screen.display.restore(window.id));
  // Shown again, the window is blank until the demo draws in it.
  Picture restored;
  ASSERT_TRUE(e2e::waitForPieceInWindow(x(), demo, window, "e2e-minimise-after", restored))
      << kNoPiece << demo.err();
  EXPECT_TRUE(demo.running()) << demo.err();
  EXPECT_LT(e2e::meanDifference(restored, tunnel), e2e::meanDifference(restored, intro))
      << "after restoring, not the scene of the music's position";

  endWithEscape();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(screen.atDesktopSize());
}

INSTANTIATE_TEST_SUITE_P(BareOrManaged, Minimise, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "managed" : "bare"; });

}  // namespace
