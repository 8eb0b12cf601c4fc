// The window procedure's table, on a real window with a real GL context.
#include <GL/gl.h>

#include <cmath>

#include "tests/app/window_fixture.h"
#include "platform/display.h"

using namespace platform;

namespace {
// Checks how the window procedure turns messages into key levels, visibility, the viewport and
// quit requests. Most tests hand it a message directly and look at the result at once; quits
// arrive through the queue, so takeQuits or a peek loop must drain them. SetUp creates the window
// and empties its queue first, otherwise leftovers would mix with what a test posts. The run flags
// are globals outside the fixture, so a test sets the one it checks before sending.
class WindowProcedureTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(app::createAppWindow(record));
    takeQuits();  // the size message that showing the window queues
  }

  static void viewport(GLint out[4]) { glGetIntegerv(GL_VIEWPORT, out); }
};

TEST_F(WindowProcedureTest, KeyMessagesWriteTheTableOnlyForCodesUpTo255) {
  struct Case {
    uint32_t message;
    uintptr_t code;
    bool handled;     // result 0 and the table written
    int32_t value;    // the level afterwards
    int32_t pressed;  // the press kept for the next key handling
  };
  // The rows share one key table and their order matters: the second row still finds the press
  // left by the first.
  const Case cases[] = {
      {kMessageKeyDown, kKeyEscape, true, 1, 1},
      {kMessageKeyUp, kKeyEscape, true, 0, 1},  // released before a frame: the press stays
      {kMessageKeyUp, kKeyF1, true, 0, 0},      // a release alone is no press
      {kMessageKeyDown, 255, true, 1, 1},
      {kMessageKeyDown, 0, true, 1, 1},
      {kMessageKeyDown, 256, false, 0, 0},
      {kMessageKeyUp, kKeyUnknownBase + 57, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "message " << c.message << " code " << c.code);
    app::KeyTable before = keys;
    EXPECT_EQ(send(c.message, c.code), 0);
    if (c.handled) {
      EXPECT_EQ(keys.down[c.code], c.value);
      EXPECT_EQ(keys.pressed[c.code], c.pressed);
    } else {
      // A code of 256 or more has no entry of its own, so all 256 are compared with the copy to
      // show that none changed.
      for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(keys.down[i], before.down[i]) << "entry " << i;
        ASSERT_EQ(keys.pressed[i], before.pressed[i]) << "entry " << i;
      }
    }
  }
}

TEST_F(WindowProcedureTest, MinimiseHidesWithoutReshapeAndRestoreReshapes) {
  send(kMessageSize, kSizeRestored, makeSizeParam(400, 300));
  GLint vp[4];
  viewport(vp);
  EXPECT_EQ(vp[2], 400);
  EXPECT_EQ(vp[3], 300);

  send(kMessageSize, kSizeMinimized, makeSizeParam(0, 0));
  EXPECT_EQ(record.isVisible, 0);
  viewport(vp);
  EXPECT_EQ(vp[2], 400) << "minimising must not reshape";

  send(kMessageSize, kSizeMaximized, makeSizeParam(640, 480));
  EXPECT_EQ(record.isVisible, 1);
  viewport(vp);
  EXPECT_EQ(vp[2], 640);
  EXPECT_EQ(vp[3], 480);
}

TEST_F(WindowProcedureTest, ResizeToNoHeightKeepsAFiniteProjection) {
  // With height 0, a plain width / height would divide 800 by 0 and put infinity or NaN in the
  // matrix.
  send(kMessageSize, kSizeRestored, makeSizeParam(800, 0));
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  for (float v : projection) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(WindowProcedureTest, ToggleFlipsWantFullscreenAndPostsOneQuitEachTime) {
  app::wantFullscreen = 1;
  send(app::kMessageToggleFullscreen, 0);
  EXPECT_EQ(app::wantFullscreen, 0);
  EXPECT_EQ(takeQuits(), 1);

  // Two in a row, through the queue as the loop would see them.
  app::requestFullscreenToggle(record);
  // The flag is 0 here, so the two toggles take it to 1 and back to 0.
  app::requestFullscreenToggle(record);
  Message m;
  int quits = 0;
  // Dispatching a toggle posts its quit into the queue being read, so the loop runs until nothing
  // is left.
  while (peekMessage(m, record.window, true)) {
    if (m.message == kMessageQuit) {
      ++quits;
    } else {
      dispatchMessage(m);
    }
  }
  EXPECT_EQ(app::wantFullscreen, 0) << "two toggles flip twice";
  EXPECT_EQ(quits, 2);
}

TEST_F(WindowProcedureTest, CloseAsksToQuitAndKeepsTheWindow) {
  app::keepRunning = 1;
  EXPECT_EQ(send(kMessageClose, 0), 0);
  EXPECT_EQ(app::keepRunning, 0);
  EXPECT_EQ(liveWindowCount(), 1);
  EXPECT_EQ(takeQuits(), 1);
}

TEST_F(WindowProcedureTest, ScreenSaverIsRefusedWhileTheWindowExists) {
  EXPECT_EQ(send(kMessageSysCommand, kSysCommandScreenSave), 0);
  EXPECT_EQ(send(kMessageSysCommand, kSysCommandMonitorPower), 0);
  EXPECT_FALSE(screenSaverAllowed());
  // TearDown destroys this same record again, so destroyAppWindow must accept one already
  // destroyed.
  app::destroyAppWindow(record);
  EXPECT_TRUE(screenSaverAllowed());
}
}  // namespace
