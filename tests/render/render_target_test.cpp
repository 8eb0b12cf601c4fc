// Letterbox viewports, the copy into a render target and the overlay quad, on real GL.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "render/demo_context.h"
#include "tests/render/jpeg_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_writer.h"

namespace {

std::array<GLint, 4> readViewport() {
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  return viewport;
}

GLint boundTexture() {
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

std::array<uint8_t, 3> pixelAt(int x, int y) {   // y counted from the bottom, as GL does
  std::array<uint8_t, 3> rgb{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kBlue = {0, 0, 255};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlack = {0, 0, 0};

void expectNear(const Rgb& actual, const Rgb& expected) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 8) << "channel " << c;
}

// Clears a rectangle of the framebuffer to a colour.
void fillRect(int x, int y, int w, int h, const Rgb& colour) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

// Quadrant colours as seen upright: top-left red, top-right green,
// bottom-left blue, bottom-right white.
Rgb quadrantColour(bool top, bool left) {
  if (top) return left ? kRed : kGreen;
  return left ? kBlue : kWhite;
}

// The frame-composition state drawOverlay relies on: the last apply's 90-degree
// projection, white colour, no blending or depth test, the 4:3 letterbox.
void prepareOverlay(render::DemoContext& context) {
  glMatrixMode(GL_MODELVIEW);
  context.camera.setStereo(false);
  context.camera.apply(render::Eye::kLeft);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glColor3f(1.0f, 1.0f, 1.0f);
  glClearColor(0, 0, 0, 1);
  context.setLetterbox(4.0f, 3.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The letterbox is 800 x 599 at the bottom: each quadrant's centre shows its
// colour, the quad reaches up to the viewport's top row and not beyond.
void expectUprightQuadrants(const char* label) {
  SCOPED_TRACE(label);
  expectNear(pixelAt(200, 450), quadrantColour(true, true));
  expectNear(pixelAt(600, 450), quadrantColour(true, false));
  expectNear(pixelAt(200, 150), quadrantColour(false, true));
  expectNear(pixelAt(600, 150), quadrantColour(false, false));
  expectNear(pixelAt(200, 8), quadrantColour(false, true));     // (GL_REPEAT blends the
  expectNear(pixelAt(200, 590), quadrantColour(true, true));    // very edge rows)
  expectNear(pixelAt(200, 599), kBlack);
}

}  // namespace

TEST(Letterbox, ViewportForEachAspect) {
  testing_support::HeadlessGL gl;
  struct Case {
    float width, height;
    std::array<GLint, 4> viewport;
  };
  const Case cases[] = {
      {4, 3, {0, 0, 800, 599}},       // 800 / 1.3333334 is just below 600
      {3, 4, {175, 0, 450, 600}},     // narrow: fitted to the height
      {2, 1, {0, 100, 800, 400}},
      {6, 5, {0, -33, 800, 666}},     // wider than 1 but taller than the screen
      {1, 1, {0, -100, 800, 800}},
  };
  render::DemoContext context;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << ":" << c.height);
    context.setLetterbox(c.width, c.height);
    EXPECT_EQ(context.aspect, c.width / c.height);
    EXPECT_EQ(readViewport(), c.viewport);
    glViewport(1, 2, 3, 4);
    context.applyLetterbox();
    EXPECT_EQ(readViewport(), c.viewport);
  }
  context.setLetterbox(4, 3);
  EXPECT_EQ(context.aspect, 1.3333334f);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// Only the lower-left square is copied, row 0 being the bottom row; afterwards the
// letterbox is set, texturing is on with the target bound, and the clear reaches
// only the channels the pass's mask lets through, plus depth.
TEST(RenderTarget, CopyTakesTheSquareAndClearsThePassChannels) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  context.setLetterbox(4, 3);
  fillRect(0, 0, 800, 600, kGreen);
  fillRect(0, 0, 512, 512, kBlue);
  fillRect(0, 0, 8, 8, kRed);
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  glClearColor(0, 0, 0, 0);

  context.setRenderTargetViewport();
  EXPECT_EQ(readViewport(), (std::array<GLint, 4>{0, 0, 512, 512}));
  glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);   // a red pass
  glDisable(GL_TEXTURE_2D);
  context.copyToTarget("rtt1");
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  EXPECT_EQ(readViewport(), (std::array<GLint, 4>{0, 0, 800, 599}));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(boundTexture(), static_cast<GLint>(context.textureId("rtt1")));
  expectNear(pixelAt(300, 300), kBlue);    // red cleared (there was none), blue kept
  expectNear(pixelAt(2, 2), kBlack);       // red cleared, green and blue were 0
  expectNear(pixelAt(700, 550), kGreen);   // outside the square: only red cleared
  float depth = 0.0f;
  glReadPixels(300, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_FLOAT_EQ(depth, 1.0f);

  std::vector<uint8_t> texels(512 * 512 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_EQ(texels[0], 255);   // texel (0, 0) is the bottom-left framebuffer pixel
  EXPECT_EQ(texels[2], 0);
  const size_t top = (511 * 512 + 511) * 4;
  EXPECT_EQ(texels[top + 1], 0);     // the green outside the square was not copied
  EXPECT_EQ(texels[top + 2], 255);

  // A mono pass clears everything.
  fillRect(0, 0, 800, 600, kWhite);
  glClearColor(0, 0, 0, 0);
  context.copyToTarget("rtt0");
  expectNear(pixelAt(300, 300), kBlack);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// A render target (row 0 at the bottom) and a JPEG picture (row 0 at the top)
// both appear upright, filling the letterbox's height.
TEST(Overlay, RenderTargetsAndPicturesStandUpright) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;

  // A render target filled from the framebuffer.
  context.setRenderTargetViewport();
  fillRect(0, 256, 256, 256, quadrantColour(true, true));
  fillRect(256, 256, 256, 256, quadrantColour(true, false));
  fillRect(0, 0, 256, 256, quadrantColour(false, true));
  fillRect(256, 0, 256, 256, quadrantColour(false, false));
  context.copyToTarget("rtt1");
  prepareOverlay(context);
  context.drawOverlay("rtt1");
  expectUprightQuadrants("render target");
  testing_support::writePng(testing_support::pictureFolder() + "/overlay_render_target.png", 800,
                            600, testing_support::readPixelsTopDown(0, 0, 800, 600));

  // A picture, top row first in the file.
  const std::string folder = fixtures::makeScratchFolder();
  std::vector<uint8_t> pixels(64 * 64 * 3);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgb colour = quadrantColour(y < 32, x < 32);
      for (int c = 0; c < 3; ++c) pixels[(y * 64 + x) * 3 + c] = colour[c];
    }
  }
  ASSERT_TRUE(fixtures::writeJpeg(folder + "/quadrants.jpg", 64, 64, fixtures::JpegKind::Colour,
                                  pixels));
  context.loadTexture((folder + "/quadrants.jpg").c_str(), "quadrants");
  prepareOverlay(context);
  context.drawOverlay("quadrants");
  expectUprightQuadrants("picture");
  testing_support::writePng(testing_support::pictureFolder() + "/overlay_picture.png", 800, 600,
                            testing_support::readPixelsTopDown(0, 0, 800, 600));
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// The quad is 16/15 of the letterbox wide: 1/32 of the texture falls off each side.
TEST(Overlay, QuadIsSlightlyWiderThanTheLetterbox) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  context.setRenderTargetViewport();
  fillRect(0, 0, 512, 512, kBlue);
  fillRect(0, 0, 15, 512, kRed);      // the outer 16 texels of each side (1/32 of 512)
  fillRect(497, 0, 15, 512, kRed);    // less one, so nearest sampling stays off them
  context.copyToTarget("rtt1");
  prepareOverlay(context);
  context.drawOverlay("rtt1");
  expectNear(pixelAt(0, 300), kBlue);
  expectNear(pixelAt(799, 300), kBlue);
  EXPECT_FLOAT_EQ(context.aspect * 0.8f, 1.0666667f);
}

// Over the 4:3 letterbox a target is magnified in every pixel, so its minification
// filter (linear, for speed) shows nowhere: a fine pattern looks the same with nearest.
TEST(Overlay, TargetLooksTheSameWithANearestMinificationFilter) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  context.setRenderTargetViewport();
  for (int y = 0; y < 512; y += 4) {
    for (int x = (y / 4 % 2) * 3; x < 512; x += 7) fillRect(x, y, 2, 3, x % 3 ? kWhite : kRed);
  }
  context.copyToTarget("rtt1");
  std::vector<uint8_t> pictures[2];
  for (GLint filter : {GL_LINEAR, GL_NEAREST}) {
    glBindTexture(GL_TEXTURE_2D, context.textureId("rtt1"));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    prepareOverlay(context);
    context.drawOverlay("rtt1");
    pictures[filter == GL_NEAREST] = testing_support::readPixelsTopDown(0, 0, 800, 600);
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);
}

// The modelview is as before the call; the drawn texture stays bound; an unknown
// name binds nothing.
TEST(Overlay, LeavesModelviewAndBinding) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1.0f, 2.0f, 3.0f);
  float before[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);

  glDisable(GL_TEXTURE_2D);
  context.drawOverlay("rtt4");
  EXPECT_EQ(boundTexture(), static_cast<GLint>(context.textureId("rtt4")));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

  glDisable(GL_TEXTURE_2D);
  context.drawOverlay("no such texture");
  EXPECT_EQ(boundTexture(), static_cast<GLint>(context.textureId("rtt4")));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(context.names.count("no such texture"), 0u);

  float after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
  EXPECT_EQ(testing_support::glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(testing_support::glErrorText(), "");
}
