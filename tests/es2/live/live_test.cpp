// The live zentrivo of the ES 2 build under a private Xvfb, as a viewer meets it: the question
// answered with Return, red/cyan frames of the piece in its window, F1 a new window with the
// piece again, Escape the end with status 0. The program runs in the GL 1.1 build's folder
// (ZENTRIVO_REFERENCE_BUILD), whose data/ it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/x_display.h"

namespace {

const std::string kReference = ZENTRIVO_REFERENCE_BUILD;

// Waits for a red/cyan frame of the piece in the window, kept as `name`.png.
bool waitForAnaglyphFrame(const e2e::XSession& x, e2e::Launched& demo, const e2e::XWindow& window,
                          const std::string& name) {
  e2e::Picture frame;
  return demo.waitFor(
      [&] {
        return e2e::lookAtWindow(x, window, name, frame) && e2e::showsThePiece(frame) &&
               e2e::colourSplitShare(frame) > 0.01;
      },
      e2e::kStepSeconds);
}

TEST(Es2Live, AnsweredItDrawsThePieceF1GivesANewWindowAndEscapeEndsWith0) {
  ASSERT_TRUE(std::filesystem::exists(kReference + "/data"))
      << "no data/ in " << kReference << " (build the GL 1.1 build first, as scripts/test does)";
  e2e::XSession x;
  std::string why;
  ASSERT_TRUE(x.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(e2e::startAnswered(x, demo, kReference, true, why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(x, demo, window)) << "no demo window\n" << demo.err();
  ASSERT_TRUE(waitForAnaglyphFrame(x, demo, window, "es2-live"))
      << "no red/cyan frame of the piece in the window\n" << demo.err();

  ASSERT_TRUE(e2e::pressKey(x, window.id, "F1"));
  e2e::XWindow again;
  ASSERT_TRUE(e2e::waitForNewWindow(x, demo, window.id, again)) << "F1 gave no new window\n" << demo.err();
  ASSERT_TRUE(waitForAnaglyphFrame(x, demo, again, "es2-live-f1"))
      << "no frame of the piece in the window F1 gave\n" << demo.err();

  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, again.id, status)) << "Escape did not end the demo\n" << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}

}  // namespace
