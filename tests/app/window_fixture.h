// A window record over a registered class, with the layer's boxes answered silently.
#pragma once

#include <gtest/gtest.h>

#include "app/app_window.h"
#include "app/run_state.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/test_hooks.h"
#include "tests/support/box_recorder.h"
#include "platform/window.h"

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::startVideo()) << platform::lastError();
    // The cursor's count as the desktop starts it (0, shown): it lives as long as the
    // process, and a test's teardown may have counted it up or down.
    int count = platform::showCursor(true);
    while (count < 0) count = platform::showCursor(true);
    while (count > 0) count = platform::showCursor(false);
    testing_support::answerBoxes(platform::kAnswerOk);
    ASSERT_TRUE(app::registerWindowClass(info));
    record = app::demoWindowRecord(keys, info);
    record.isFullScreen = 0;
  }

  void TearDown() override {
    app::destroyAppWindow(record);
    platform::unregisterClass(info.className, info.instance);
    platform::testing::failStep(platform::testing::Step::None);
    platform::testing::acceptModeSwitch(false);
  }

  // Hands a message straight to the window procedure.
  intptr_t send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
    return app::windowProcedure(record.window, message, wParam, lParam);
  }

  // Takes every queued message of the window and counts the quit messages among them.
  int takeQuits() {
    int quits = 0;
    platform::Message m;
    while (platform::peekMessage(m, record.window, true)) quits += m.message == platform::kMessageQuit;
    return quits;
  }

  char instanceTag = 0;
  app::AppInfo info{&instanceTag, "OpenGL"};
  app::KeyTable keys;
  app::AppWindow record;
};
