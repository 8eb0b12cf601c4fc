// The later scenes drawn out of sight after start-up: nothing of it may show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <vector>

#include "demo/anaglyph_mode.h"
#include "demo/frame.h"
#include "demo/startup.h"
#include "demo/warm_up.h"
#include "render/demo_context.h"
#include "scenes/landscape.h"
#include "services/music_clock.h"
#include "services/random.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/gl_context.h"

namespace {

// Each test gets a new fixture and with it a new GL context, but the mode, the random sequence,
// the landscape and the music time outlive it. That is why startUp() sets the first three and each
// test sets the time before drawing.
class WarmUp : public testing::TestWithParam<uint8_t> {
 protected:
  // A start-up as a pass makes it, from the same process-wide state every time.
  void startUp() {
    ASSERT_EQ(chdir(fixtures::makeDemoDataFolder().c_str()), 0);
    demo::anaglyphMode = GetParam();
    // This has to come before initializeDemo(), which draws the tunnel cells from the sequence;
    // otherwise two runs in one test would start with different cells.
    services::restartRandomSequence();
    // The landscape keeps its travel and bank from frame to frame, so an earlier run would
    // otherwise shift the next one.
    scenes::landscapeState() = scenes::LandscapeState{};
    demo::initializeDemo();
  }

  // Frames in every window the warm-up draws, and the ones around them.
  std::vector<std::vector<uint8_t>> frames() {
    std::vector<std::vector<uint8_t>> out;
    // The times rise as in the real piece. 60 and 61 s both lie in the Landscape span, so the
    // second frame also depends on what the first left behind.
    for (float t : {5.0f, 60.0f, 61.0f, 80.0f, 120.0f, 150.0f, 170.0f}) {
      services::setManualMusicTime(t);
      demo::drawFrame();
      // The pixels are read before the next frame draws over them.
      out.push_back(testing_support::readPixelsTopDown(0, 0, 800, 600));
    }
    return out;
  }

  testing_support::HeadlessGL gl;
};

// The GL state a scene could change, as numbers.
std::vector<float> glState() {
  std::vector<float> state;
  for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_FOG, GL_LIGHTING, GL_LIGHT0,
                     GL_LIGHT1, GL_CULL_FACE, GL_SCISSOR_TEST, GL_ALPHA_TEST}) {
    state.push_back(glIsEnabled(cap) ? 1.0f : 0.0f);
  }
  for (GLenum which : {GL_TEXTURE_BINDING_2D, GL_BLEND_SRC, GL_BLEND_DST, GL_MATRIX_MODE,
                       GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH, GL_DEPTH_FUNC}) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    state.push_back(static_cast<float>(value));
  }
  for (GLenum which : {GL_CURRENT_COLOR, GL_COLOR_CLEAR_VALUE, GL_VIEWPORT, GL_MODELVIEW_MATRIX,
                       GL_PROJECTION_MATRIX, GL_FOG_DENSITY}) {
    // Sixteen values fit a matrix, the largest of these queries. The smaller ones fill only the
    // front, and the zeros keep the rest equal between calls: the fog density writes one value and
    // leaves fifteen zeros.
    std::array<GLfloat, 16> values{};
    glGetFloatv(which, values.data());
    state.insert(state.end(), values.begin(), values.end());
  }
  std::array<GLboolean, 4> mask{};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
  for (GLboolean m : mask) state.push_back(m ? 1.0f : 0.0f);
  return state;
}

}  // namespace

TEST_P(WarmUp, LeavesTheGLStateThePictureTheCameraAndTheLandscapeAsItFoundThem) {
  startUp();
  // 65 s lies in the Landscape span. Drawing there first moves the landscape off its defaults, so
  // a warm-up that merely reset it would be noticed.
  services::setManualMusicTime(65.0);
  demo::drawFrame();  // the landscape has travelled and banked
  const std::vector<float> state = glState();
  const std::vector<uint8_t> picture = testing_support::readPixelsTopDown(0, 0, 800, 600);
  // The landscape and the camera are copied, not referenced, or the checks below would compare the
  // live objects with themselves.
  const scenes::LandscapeState landscape = scenes::landscapeState();
  const render::StereoCamera camera = render::demoContext().camera;

  demo::warmUpScenes();

  EXPECT_EQ(glState(), state);
  EXPECT_EQ(testing_support::readPixelsTopDown(0, 0, 800, 600), picture);
  EXPECT_EQ(scenes::landscapeState().travel, landscape.travel);
  EXPECT_EQ(scenes::landscapeState().bank, landscape.bank);
  EXPECT_EQ(scenes::landscapeState().previousDistance, landscape.previousDistance);
  EXPECT_EQ(render::demoContext().camera.fov, camera.fov);
  EXPECT_EQ(render::demoContext().camera.position[1], camera.position[1]);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// Both runs begin with the same startUp(), so the warm-up is the only difference between them. The
// second run must repeat the start-up, because drawing the first set has moved the landscape on.
TEST_P(WarmUp, ThePieceDrawsTheSameFramesAfterIt) {
  startUp();
  const auto without = frames();
  startUp();
  demo::warmUpScenes();
  const auto with = frames();
  ASSERT_EQ(with.size(), without.size());
  // Comparing inside EXPECT_TRUE makes a failure report the frame's index instead of bytes from
  // two whole pictures.
  for (size_t i = 0; i < with.size(); ++i) EXPECT_TRUE(with[i] == without[i]) << "frame " << i;
}

// The names replace the default numeric suffixes, and gtest requires them to be unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(BothModes, WarmUp, testing::Values(uint8_t{0}, uint8_t{1}),
                         [](const auto& info) { return info.param ? "anaglyph" : "mono"; });
