// The demo fullscreen under a window manager when another program takes the focus: the
// window minimises and the desktop gets its mode back (platform/sdl/fullscreen_focus.cpp),
// and made active again the window switches the screen to 800x600 again and fills it.
// Windowed, the other program's focus changes nothing. A restored window shows the scene
// of the music's position: viewer_test.cpp's Minimise.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/demo_in_folder.h"
#include "tests/e2e/demo_on_screen.h"
#include "tests/e2e/window_manager.h"

namespace {

class FocusOnModeScreen : public e2e::DemoOnModeScreen {
 protected:
  // Starts a second program's window and makes it the active one; false with the reason.
  bool focusAnotherProgram(e2e::Launched& other, e2e::XWindow& shown) {
    if (!other.startProgram("xmessage", {"-title", "Another program", "Another program"}, ".",
                            {{"DISPLAY", x().display()}}) ||
        !e2e::waitForProgramWindow(x(), other, "Another program", shown, why)) {
      return false;
    }
    return e2e::activateWindow(x(), shown.id);
  }

  bool coversTheScreen(unsigned long window) {
    int left = -1, top = -1, width = 0, height = 0;
    return screen.display.geometry(screen.display.topLevel(window), left, top, width, height) && left == 0 &&
           top == 0 && width == 800 && height == 600;
  }
};

TEST_F(FocusOnModeScreen, FullscreenGivesWayAndComesBackWindowedNothingChanges) {
  e2e::WindowManager manager;
  ASSERT_TRUE(screen.start(why)) << why;
  ASSERT_TRUE(manager.start(x(), why)) << why;
  ASSERT_TRUE(e2e::startDemo(x(), demo, false, window, why)) << why;
  ASSERT_TRUE(screen.waitForDesktopSize(false, e2e::kStepSeconds)) << "fullscreen switched no mode";

  e2e::Launched other;
  e2e::XWindow otherWindow;
  ASSERT_TRUE(focusAnotherProgram(other, otherWindow)) << why;
  EXPECT_TRUE(e2e::within(e2e::kStepSeconds, [&] {
    return screen.atDesktopSize() && !e2e::isViewable(x(), window.id);
  })) << "with another program active, the demo's window "
      << (e2e::isViewable(x(), window.id) ? "is shown" : "is gone")
      << (screen.atDesktopSize() ? "" : " and the screen keeps the demo's mode");

  ASSERT_TRUE(e2e::activateWindow(x(), window.id));
  EXPECT_TRUE(e2e::within(e2e::kStepSeconds, [&] {
    return !screen.atDesktopSize() && e2e::isViewable(x(), window.id) && coversTheScreen(window.id);
  })) << "back in the demo, not fullscreen at 800x600";

  // Windowed, on the desktop's mode.
  ASSERT_TRUE(e2e::pressKey(x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(x(), demo, window.id, windowed)) << demo.err();
  ASSERT_TRUE(screen.waitForDesktopSize(true, e2e::kStepSeconds));
  ASSERT_TRUE(e2e::activateWindow(x(), otherWindow.id));
  EXPECT_FALSE(e2e::within(2.0, [&] { return !e2e::isViewable(x(), windowed.id); }))
      << "windowed, the demo's window went when another program took the focus";
  EXPECT_TRUE(screen.atDesktopSize());
  endWithEscape(windowed.id);
}

}  // namespace
