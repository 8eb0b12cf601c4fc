// Whole frames after a start-up over test data, at chosen music times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "demo/anaglyph_mode.h"
#include "demo/frame.h"
#include "demo/schedule.h"
#include "demo/startup.h"
#include "render/demo_context.h"
#include "services/music_clock.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_writer.h"

namespace {

class Frame : public testing::Test {
 protected:
  void startUp(uint8_t anaglyph, fixtures::PictureColour logo = {255, 255, 255}) {
    ASSERT_EQ(chdir(fixtures::makeDemoDataFolder(logo).c_str()), 0);
    demo::anaglyphMode = anaglyph;
    demo::initializeDemo();
  }
  // Draws the frame at t; true when it reports the end of the piece.
  bool drawAt(float t) {
    services::setManualMusicTime(t);
    return demo::drawFrame();
  }
  // The render target's texels (RGBA, 512 by 512).
  std::vector<uint8_t> targetTexels(const char* name) {
    std::vector<uint8_t> texels(512 * 512 * 4);
    glBindTexture(GL_TEXTURE_2D, render::demoContext().textureId(name));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
  }

  testing_support::HeadlessGL gl;
};

GLint integer(GLenum which) {
  GLint value = 0;
  glGetIntegerv(which, &value);
  return value;
}

// A time in every window of the schedule and in the closing.
constexpr float kTimes[] = {0.0f,   5.0f,   20.0f,  30.0f,  60.0f, 80.0f,
                            120.0f, 150.0f, 170.0f, 176.0f, 184.0f};

}  // namespace

// Whatever the scene did, the next frame starts from the same state.
TEST_F(Frame, LeavesTheSameStateAfterEveryWindow) {
  for (uint8_t anaglyph : {0, 1}) {
    startUp(anaglyph);
    for (float t : kTimes) {
      SCOPED_TRACE(testing::Message() << "anaglyph " << int(anaglyph) << " t " << t);
      glColorMask(GL_FALSE, GL_FALSE, GL_TRUE, GL_FALSE);
      drawAt(t);
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
      EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)),
                render::demoContext().textureId("particle"));
      EXPECT_TRUE(glIsEnabled(GL_BLEND));
      EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
      EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
      EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
      std::array<GLboolean, 4> mask{};
      glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
      EXPECT_EQ(mask, (std::array<GLboolean, 4>{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE}));
      std::array<GLfloat, 4> colour{};
      glGetFloatv(GL_CURRENT_COLOR, colour.data());
      EXPECT_FLOAT_EQ(colour[0], 0.23f);
      EXPECT_FLOAT_EQ(colour[1], 1.0f);
      EXPECT_FLOAT_EQ(colour[2], 1.0f);
      std::array<GLint, 4> viewport{};
      glGetIntegerv(GL_VIEWPORT, viewport.data());
      EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 800, 599}));
      EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
      EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
      EXPECT_EQ(testing_support::glErrorText(), "");
    }
  }
}

// Mono frames neither write nor draw "rtt0"; anaglyph frames write both targets.
TEST_F(Frame, SecondTargetOnlyInAnaglyphMode) {
  startUp(0);
  const std::vector<uint8_t> marker(512 * 512 * 4, 77);
  glBindTexture(GL_TEXTURE_2D, render::demoContext().textureId("rtt0"));
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 512, GL_RGBA, GL_UNSIGNED_BYTE, marker.data());
  drawAt(30.0f);
  EXPECT_EQ(targetTexels("rtt0"), marker);
  EXPECT_NE(targetTexels("rtt1"), marker);

  demo::anaglyphMode = 1;
  glBindTexture(GL_TEXTURE_2D, render::demoContext().textureId("rtt0"));
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 512, GL_RGBA, GL_UNSIGNED_BYTE, marker.data());
  drawAt(30.0f);
  EXPECT_NE(targetTexels("rtt0"), marker);
}

// In anaglyph mode the red pass leaves only red in "rtt1" and the cyan pass only
// green and blue in "rtt0": each pass's clear and mask keep the other eye out. In
// every window, so that a clear of all channels after a copy, which the frame makes
// in place of a clear of the pass's own, clears what holds black anyway.
TEST_F(Frame, AnaglyphTargetsHoldOneEyeEach) {
  startUp(1);
  long long redSum = 0, cyanSum = 0;
  for (float t : kTimes) {
    SCOPED_TRACE(t);
    drawAt(t);
    const std::vector<uint8_t> red = targetTexels("rtt1");
    const std::vector<uint8_t> cyan = targetTexels("rtt0");
    long long leaks = 0;
    for (size_t i = 0; i < red.size(); i += 4) {
      redSum += red[i];
      cyanSum += cyan[i + 1] + cyan[i + 2];
      leaks += red[i + 1] + red[i + 2] + cyan[i];
    }
    EXPECT_EQ(leaks, 0);
  }
  EXPECT_GT(redSum, 0);
  EXPECT_GT(cyanSum, 0);
}

// Every eye pass begins on a black colour buffer and a clear depth buffer, in every
// window and mode: what lets the tunnel make no clear of its own.
TEST_F(Frame, EveryPassBeginsOnAClearedBuffer) {
  static int passesChecked = 0;
  const demo::FramePass probe = [](const demo::ScheduledScene& scene, render::DemoContext& context,
                                   render::Eye eye) {
    const std::vector<uint8_t> colour = testing_support::readPixelsTopDown(0, 0, 512, 512);
    std::vector<float> depth(512 * 512);
    glReadPixels(0, 0, 512, 512, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    EXPECT_EQ(*std::max_element(colour.begin(), colour.end()), 0) << "eye " << static_cast<int>(eye);
    EXPECT_EQ(*std::min_element(depth.begin(), depth.end()), 1.0f) << "eye " << static_cast<int>(eye);
    ++passesChecked;
    demo::drawScheduledScene(scene, context, eye);
  };
  for (uint8_t anaglyph : {0, 1}) {
    startUp(anaglyph);
    for (float t : kTimes) {
      SCOPED_TRACE(t);
      drawAt(t);   // the scene's state and the GL state the frame before leaves
      services::setManualMusicTime(t);
      demo::drawFrameWith(probe);
    }
  }
  EXPECT_EQ(passesChecked, 3 * static_cast<int>(std::size(kTimes)));
}

// After 168 s the group logo is added over the picture at the flicker's brightness.
TEST_F(Frame, GroupLogoOverTheFinale) {
  startUp(0, {0, 0, 255});
  drawAt(170.0f);
  const std::vector<uint8_t> picture = testing_support::readPixelsTopDown(0, 0, 800, 600);
  testing_support::writePng(testing_support::pictureFolder() + "/frame_logo_test_data.png", 800,
                            600, picture);
  const float flicker = demo::flickerAt(170.0f, 1.0f);
  for (int y : {50, 300, 550}) {
    for (int x : {60, 400, 740}) {
      const uint8_t* p = &picture[(static_cast<size_t>(y) * 800 + x) * 3];
      EXPECT_GE(p[2], std::floor(flicker * 255.0f) - 2) << x << "," << y;
    }
  }
  // Above the 599-row letterbox nothing is drawn.
  EXPECT_EQ(picture[2], 0);
}

// The first frame past 186.1 s reports the end of the piece and is still drawn, black.
TEST_F(Frame, TheEndIsReportedAfter186Point1) {
  startUp(1);
  EXPECT_FALSE(drawAt(std::nextafter(186.1f, 0.0f)));
  EXPECT_TRUE(drawAt(186.1f));
  const std::vector<uint8_t> picture = testing_support::readPixelsTopDown(0, 0, 800, 600);
  EXPECT_EQ(*std::max_element(picture.begin(), picture.end()), 0);
}

// Towards the end the composed picture fades: at 184 s the letterbox is on average
// half as bright as the part of the render target it shows (its middle 15/16).
TEST_F(Frame, FadeHalvesThePictureAt184) {
  startUp(0, {0, 0, 0});
  drawAt(184.0f);
  const std::vector<uint8_t> target = targetTexels("rtt1");
  const std::vector<uint8_t> picture = testing_support::readPixelsTopDown(0, 0, 800, 600);
  double targetSum = 0.0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 16; x < 496; ++x) {
      for (int c = 0; c < 3; ++c) targetSum += target[(y * 512 + x) * 4 + c];
    }
  }
  double pictureSum = 0.0;
  for (size_t i = 800 * 3; i < picture.size(); ++i) pictureSum += picture[i];   // rows of the letterbox
  const double targetMean = targetSum / (480.0 * 512.0);
  const double pictureMean = pictureSum / (800.0 * 599.0);
  ASSERT_GT(targetMean, 1.0) << "the finale drew nothing to compare";
  EXPECT_NEAR(pictureMean / targetMean, 0.5, 0.05);
}
