// Display modes, message boxes without a display, and the offscreen GL context.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "tests/support/box_recorder.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_writer.h"

using namespace platform;

namespace {
// The desktop's own size at 32 bits is the one mode the test can count on. One pixel wider, or 8
// bits deep, has to be refused, and the last check shows that a refused request leaves the display
// unswitched.
TEST(DisplayMode, OnlyAModeTheDisplayCanRunIsAccepted) {
  ASSERT_TRUE(startVideo()) << lastError();
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_TRUE(setFullscreenMode(mode.w, mode.h, 32));
  EXPECT_TRUE(displayModeSwitched());
  restoreDisplayMode();
  EXPECT_FALSE(displayModeSwitched());
  EXPECT_FALSE(setFullscreenMode(mode.w + 1, mode.h, 32));
  EXPECT_FALSE(setFullscreenMode(mode.w, mode.h, 8));
  EXPECT_FALSE(displayModeSwitched());
}

TEST(MessageBoxes, WithNoBoxPossibleTheTextGoesToStandardError) {
  // The offscreen driver can show no box.
  struct Case {
    unsigned flags;
    int answer;
    const char* text;
  };
  // The expected text joins caption and message as "caption: message", so "Error" and "Error
  // Creating OpenGL Window" give the second entry.
  const Case cases[] = {
      {kBoxYesNo | kBoxIconQuestion, kAnswerYes, "Anaglyphic Mode: Anaglyphic Mode(highly recommended)?"},
      {kBoxOk | kBoxIconExclamation, kAnswerOk, "Error: Error Creating OpenGL Window\n"},
  };
  for (const Case& c : cases) {
    // std::exit ends the whole process, so each case runs in a child: the exit status carries the
    // box's answer back and the captured standard error carries its text.
    auto result = testing_support::runInChild([&c] {
      testing_support::answerBoxes(0);  // the layer's own boxes, whatever ran before
      startVideo();
      const bool question = (c.flags & kBoxYesNo) != 0;
      const int answer = messageBox(nullptr,
                                    question ? "Anaglyphic Mode(highly recommended)?" : "Error Creating OpenGL Window",
                                    question ? "Anaglyphic Mode" : "Error", c.flags);
      std::exit(answer);
    });
    EXPECT_EQ(result.exitStatus, c.answer);
    EXPECT_NE(result.err.find(c.text), std::string::npos) << result.err;
  }
}

TEST(OffscreenGL, GivesACurrentLegacyContextOf800By600AndGivesItAllBack) {
  EXPECT_FALSE(glContextCurrent()) << "before the layer has started";
  OffscreenGL gl;
  ASSERT_TRUE(createOffscreenGL(gl)) << lastError();
  EXPECT_TRUE(glContextCurrent());
  int width = 0, height = 0;
  clientSize(gl.window, width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  // glBegin and display lists do not exist in a core profile, so the version string must name the
  // compatibility one. The null check comes first because strstr needs a real string.
  EXPECT_NE(std::strstr(version, "Compatibility"), nullptr) << version;

  // A display list drawn in immediate mode: what the scenes rely on.
  glViewport(0, 0, 800, 600);
  glClearColor(0, 0, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const GLuint list = glGenLists(1);
  // GL_COMPILE only records the commands; no triangle is drawn until glCallList.
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0.5f, 0);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glVertex2f(0, 0.5f);
  glEnd();
  glEndList();
  glCallList(list);
  glFinish();
  const std::vector<uint8_t> rgb = testing_support::readPixelsTopDown(0, 0, 800, 600);
  // Row 300, column 400 lies inside the triangle, at byte (300 * 800 + 400) * 3 = 721200. Half
  // intensity is 0.5 * 255 = 127.5, stored as 128; the corner shows the same for the clear
  // colour's blue.
  const uint8_t* centre = &rgb[(300 * 800 + 400) * 3];
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 128);
  const uint8_t* corner = &rgb[0];
  EXPECT_EQ(corner[2], 128);
  testing_support::writePng(testing_support::pictureFolder() + "/platform-offscreen.png", 800, 600, rgb);

  // The counts below are compared with zero, not with earlier values, so anything another test in
  // this process left alive also fails here.
  destroyOffscreenGL(gl);
  EXPECT_FALSE(glContextCurrent());
  EXPECT_EQ(liveWindowCount(), 0);
  EXPECT_EQ(liveDrawableCount(), 0);
  EXPECT_EQ(liveContextCount(), 0);
}
}  // namespace
