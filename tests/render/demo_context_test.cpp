// The context's construction, renewal and process-wide instance.
#include <gtest/gtest.h>

#include <string>

#include "render/demo_context.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"

namespace {

// Slots 90 to 99 must belong to rtt0 to rtt9 in that order. With single digits the map's
// alphabetical order is also the numeric one, so one counter checks both name and slot. The size
// check comes first, so an extra or missing name stops the helper at once.
void expectOnlyRenderTargetNames(const render::DemoContext& context) {
  ASSERT_EQ(context.names.size(), 10u);
  int32_t expected = 90;
  for (const auto& [name, slot] : context.names) {   // ordered: rtt0 .. rtt9
    EXPECT_EQ(name, "rtt" + std::to_string(expected - 90));
    EXPECT_EQ(slot, expected);
    ++expected;
  }
}

// Reads level 0 of whatever texture is bound to GL_TEXTURE_2D, so the caller has to bind the one
// it means first.
GLint levelParameter(GLenum which) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &value);
  return value;
}

GLint textureParameter(GLenum which) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
  return value;
}

}  // namespace

TEST(DemoContext, ConstructionWithGLMakesTenRenderTargets) {
  // Declared before the context because the constructor makes textures only when GL is already
  // current.
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  EXPECT_EQ(context.aspect, 1.3334f);
  EXPECT_EQ(context.textureCount, 0);
  EXPECT_TRUE(context.camera.stereo);
  EXPECT_EQ(context.camera.fov, 90.0f);
  EXPECT_EQ(context.camera.eyeOffset, 0.02f);
  EXPECT_EQ(context.camera.position[2], 2.0f);
  expectOnlyRenderTargetNames(context);
  for (int32_t slot = 90; slot < 100; ++slot) {
    SCOPED_TRACE(slot);
    const render::TextureSlot& target = context.slots[slot];
    // GL calls a name a texture only after it has been bound once, so this fails for a name that
    // was merely generated.
    ASSERT_TRUE(glIsTexture(target.glName));
    EXPECT_EQ(target.width, 512);
    EXPECT_EQ(target.height, 512);
    EXPECT_FALSE(target.flipped);
    glBindTexture(GL_TEXTURE_2D, target.glName);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), 512);
    EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);   // never minified
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // Looking up by name and indexing by slot must lead to the same GL texture.
    EXPECT_EQ(context.textureId("rtt" + std::to_string(slot - 90)), target.glName);
  }
  for (int32_t slot = 0; slot < 90; ++slot) EXPECT_EQ(context.slots[slot].glName, 0u);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// The process-wide instance is built before any GL context: names registered, no
// GL objects, and nothing breaks. Seen in a fresh process: other tests here replace it.
TEST(DemoContext, ProcessWideInstanceBeforeAnyGLContext) {
  testing_support::expectInFreshProcess([] {
    render::DemoContext& context = render::demoContext();
    expectOnlyRenderTargetNames(context);
    for (int32_t slot = 90; slot < 100; ++slot) EXPECT_EQ(context.slots[slot].glName, 0u);
    render::DemoContext another;  // still no context: harmless too
    EXPECT_EQ(another.slots[95].glName, 0u);
  });
}

// Start-up's renewal: the old pass's names, pictures, camera and letterbox are gone,
// exactly ten new targets are made, and the old ones are left alone.
TEST(DemoContext, RenewalStartsAFreshContextInPlace) {
  testing_support::HeadlessGL gl;
  render::DemoContext& global = render::demoContext();
  // Gives the shared instance real targets whatever state it was in, so that the second renewal
  // has an old pass to replace. The fields changed next must all return to their starting values.
  global.renew();
  global.names["old"] = 3;
  global.textureCount = 4;
  global.slots[3].glName = 77;
  global.slots[3].flipped = true;
  global.aspect = 2.0f;
  global.camera.setFov(30.0f);
  global.camera.setStereo(false);
  const GLuint oldTarget = global.slots[91].glName;

  // Counts the textures made by bracketing the renewal with two names, relying on names being
  // handed out in sequence. If before is 21, the ten targets take 22 to 31 and after is 32. A
  // renewal that deleted the old targets could upset this by freeing names for reuse.
  GLuint before = 0;
  glGenTextures(1, &before);
  global.renew();
  GLuint after = 0;
  glGenTextures(1, &after);
  EXPECT_EQ(after, before + 11) << "renewal made other than ten GL textures";

  expectOnlyRenderTargetNames(global);
  EXPECT_EQ(global.textureCount, 0);
  EXPECT_EQ(global.slots[3].glName, 0u);
  EXPECT_FALSE(global.slots[3].flipped);
  EXPECT_EQ(global.aspect, 1.3334f);
  EXPECT_EQ(global.camera.fov, 90.0f);
  EXPECT_TRUE(global.camera.stereo);
  for (int32_t slot = 90; slot < 100; ++slot) EXPECT_TRUE(glIsTexture(global.slots[slot].glName));
  EXPECT_NE(global.slots[91].glName, oldTarget);
  EXPECT_TRUE(glIsTexture(oldTarget)) << "the old pass's textures are never deleted";
}

TEST(DemoContext, EndFrameOpensEveryChannel) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  // Leaves only green writable, so three channels have to be reopened by endFrame.
  glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
  context.endFrame();
  // Starts as all false, so a query that wrote nothing would fail the loop below.
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  for (GLboolean channel : mask) EXPECT_TRUE(channel);
}
