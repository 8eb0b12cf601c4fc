// Window creation, its undo paths, fullscreen and teardown.
#include <GL/gl.h>
#include <SDL.h>
#include <stdlib.h>

#include <cstring>

#include "tests/app/window_fixture.h"
#include "platform/display.h"

using namespace platform;
using platform::testing::Step;

namespace {
using CreateWindowTest = WindowFixture;

TEST_F(CreateWindowTest, WindowedCreationGivesACurrentLegacyContextAndClearsKeys) {
  // Dirties both arrays first, so the zeros checked below must come from the creation itself and
  // not from arrays that were clear already.
  keys.down[kKeyEscape] = 1;
  keys.down[kKeyF1] = 1;
  keys.pressed[kKeyF1] = 1;  // a tap of the pass before
  ASSERT_TRUE(app::createAppWindow(record));
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(keys.down[i], 0) << "entry " << i;
    ASSERT_EQ(keys.pressed[i], 0) << "entry " << i;
  }
  EXPECT_EQ(record.isVisible, 1);
  EXPECT_NE(record.window, nullptr);
  EXPECT_NE(record.deviceContext, nullptr);
  EXPECT_NE(record.renderContext, nullptr);
  EXPECT_STREQ(windowTitle(record.window), "Zentrivo - OpenGL tavrelo");
  int width = 0, height = 0;
  clientSize(record.window, width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  // glGetString returns null when no context is current, so the assertion also keeps strstr from
  // reading a null pointer.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr) << "no context current";
  EXPECT_NE(std::strstr(version, "Compatibility"), nullptr) << version;
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 16);
  // Immediate mode works: a cleared, then quad-covered frame reads back the quad.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With both matrices at identity the corners at -1 and 1 are already clip coordinates, so the
  // quad fills the viewport whatever its size.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
  unsigned char pixel[3] = {};
  // Reads one pixel at the middle of the 800 by 600 area. A single RGB pixel is 3 bytes, and pack
  // alignment pads only between rows, so the array is large enough.
  glReadPixels(400, 300, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
}

// Vertical sync is asked of each new context, and ZENTRIVO_VSYNC=0 asks for none (SDL
// keeps the interval last given; the offscreen driver's EGL takes both, so the cases in
// this order see each call).
TEST_F(CreateWindowTest, TheContextSwapsWithTheDisplayUnlessVsyncIsTurnedOff) {
  struct Case {
    const char* setting;  // null: unset
    int interval;
  };
  // The expected interval runs 1, 0, 1, 1: a creation that left the interval alone would fail at
  // the second case, still reading 1.
  for (const Case c : {Case{nullptr, 1}, Case{"0", 0}, Case{"1", 1}, Case{"", 1}}) {
    SCOPED_TRACE(c.setting != nullptr ? c.setting : "(unset)");
    if (c.setting != nullptr) {
      // The last argument lets setenv overwrite; without it the third case would still see the "0"
      // of the second.
      setenv("ZENTRIVO_VSYNC", c.setting, 1);
    } else {
      unsetenv("ZENTRIVO_VSYNC");
    }
    EXPECT_EQ(app::verticalSyncInterval(), c.interval);
    ASSERT_TRUE(app::createAppWindow(record));
    // Read before teardown, because SDL reports 0 when no context is current.
    EXPECT_EQ(SDL_GL_GetSwapInterval(), c.interval);
    app::destroyAppWindow(record);
  }
  // The environment belongs to the whole process, so a setting left here would reach tests that
  // run later in it.
  unsetenv("ZENTRIVO_VSYNC");
}

// One record serves every round, so each failed creation must also leave it fit for the next
// attempt.
TEST_F(CreateWindowTest, EachFailedStepGivesBackWhatWasTaken) {
  const Step steps[] = {Step::CreateWindow,   Step::GetDrawable,   Step::ChoosePixelFormat,
                        Step::SetPixelFormat, Step::CreateContext, Step::MakeCurrent};
  for (Step step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    platform::testing::failStep(step);
    EXPECT_FALSE(app::createAppWindow(record));
    EXPECT_EQ(record.window, nullptr);
    EXPECT_EQ(record.deviceContext, nullptr);
    EXPECT_EQ(record.renderContext, nullptr);
    // Null handles alone would not prove a release; the live counts show that the objects
    // themselves are gone.
    EXPECT_EQ(liveWindowCount(), 0);
    EXPECT_EQ(liveDrawableCount(), 0);
    EXPECT_EQ(liveContextCount(), 0);
  }
  // Turns the forced failure off; the loop ends with MakeCurrent set to fail.
  platform::testing::failStep(Step::None);
  EXPECT_TRUE(app::createAppWindow(record)) << "nothing left over blocks the next creation";
}

TEST_F(CreateWindowTest, FullscreenHidesTheCursorAndTeardownGivesTheDesktopBack) {
  // With the switch accepted, isFullScreen still being 1 after creation shows that it did not fall
  // back to a window.
  platform::testing::acceptModeSwitch(true);
  record.isFullScreen = 1;
  ASSERT_TRUE(app::createAppWindow(record));
  EXPECT_EQ(record.isFullScreen, 1);
  EXPECT_TRUE(displayModeSwitched());
  EXPECT_FALSE(cursorShown());
  app::destroyAppWindow(record);
  EXPECT_FALSE(displayModeSwitched());
  EXPECT_TRUE(cursorShown());
  EXPECT_EQ(liveWindowCount(), 0);
  EXPECT_EQ(liveContextCount(), 0);
}

TEST_F(CreateWindowTest, FailedModeSwitchOpensWindowedAfterItsBox) {
  // The switch is refused when the mode is asked for (the offscreen display has no 800 by
  // 600 mode), or only when the fullscreen window is shown (SDL switches modes there).
  struct Case {
    const char* label;
    bool modeTaken;
  };
  for (const Case& c : {Case{"mode refused", false}, Case{"switch refused on show", true}}) {
    SCOPED_TRACE(c.label);
    platform::testing::acceptModeSwitch(c.modeTaken);
    // The first case fails at the mode request alone; the second lets the mode through and fails
    // at the show, so a switch already made has to be undone.
    platform::testing::failStep(c.modeTaken ? platform::testing::Step::FullscreenShow
                                            : platform::testing::Step::None);
    // Set again in each round, since the fallback clears it to 0.
    record.isFullScreen = 1;
    const size_t boxesBefore = testing_support::shownBoxes().size();
    ASSERT_TRUE(app::createAppWindow(record));
    EXPECT_EQ(record.isFullScreen, 0);
    EXPECT_TRUE(cursorShown());
    EXPECT_FALSE(displayModeSwitched());
    // Growth by exactly one means one message per fallback, and it guarantees that back() below
    // has an element.
    ASSERT_EQ(testing_support::shownBoxes().size(), boxesBefore + 1);
    const auto& box = testing_support::shownBoxes().back();
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Mode Switch Failed.\nRunning In Windowed Mode.");
    EXPECT_TRUE(platform::glContextCurrent());
    app::destroyAppWindow(record);
    EXPECT_FALSE(displayModeSwitched());
    EXPECT_TRUE(cursorShown());
  }
}

TEST_F(CreateWindowTest, TeardownWithoutAWindowStillRestoresTheMode) {
  platform::testing::acceptModeSwitch(true);
  // Builds the fullscreen state by hand, without createAppWindow: mode switched, cursor hidden,
  // flag set. Asserting the switch matters, as the final check would otherwise pass on a mode that
  // never changed.
  ASSERT_TRUE(app::changeDisplayMode(800, 600, 32));
  showCursor(false);
  record.isFullScreen = 1;
  EXPECT_TRUE(app::destroyAppWindow(record));
  EXPECT_FALSE(displayModeSwitched());
  EXPECT_TRUE(cursorShown());
}
}  // namespace
