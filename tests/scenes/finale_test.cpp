// The finale: which pairs are linked and how bright, the link's strip, the pass on GL.
#include "scenes/finale.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/music_clock.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

// The line segments of a GL_3D_COLOR feedback buffer (RGBA), by the grey of their
// first end; points are skipped. (Mesa reports a strip's segments without reset tokens.)
std::vector<float> segmentGreys(const std::vector<GLfloat>& buffer) {
  constexpr int kVertex = 3 + 4;
  std::vector<float> greys;
  size_t i = 0;
  while (i < buffer.size()) {
    const GLfloat token = buffer[i];
    if (token == GL_POINT_TOKEN) {
      i += 1 + kVertex;
    } else if (token == GL_LINE_RESET_TOKEN || token == GL_LINE_TOKEN) {
      greys.push_back(buffer[i + 1 + 3]);
      i += 1 + 2 * kVertex;
    } else {
      ADD_FAILURE() << "unexpected token " << token;
      break;
    }
  }
  return greys;
}

class FinaleGL : public scene_test::SceneGL {
 protected:
  // Ortho over a row of points ten units apart, so no two are near by default.
  void SetUp() override {
    SceneGL::SetUp();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 1800, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < scenes::kFinalePointCount; ++i)
      points_[i] = render::Vec4{10.0f * i, 0.0f, 0.0f, 1.0f};
  }
  render::Vec4 points_[scenes::kFinalePointCount];
};

TEST_F(FinaleGL, LinksOnlyPairsWithOneOfTheFirstTenStrictlyUnderOneUnit) {
  points_[50] = render::Vec4{31.0f, 0.0f, 0.0f, 1.0f};  // exactly 1 from point 3: no link
  points_[60] = render::Vec4{40.5f, 0.0f, 0.0f, 1.0f};  // 0.5 from point 4: grey 0.75
  points_[7] = render::Vec4{20.0f, 0.0f, 0.5f, 1.0f};   // 0.5 from point 2: linked from both ends
  points_[101] = render::Vec4{1000.1f, 0.0f, 0.0f, 1.0f};  // near point 100 only: no link
  const auto greys = segmentGreys(
      scene_test::captureFeedback(GL_3D_COLOR, [&] { scenes::drawFinaleLinks(points_); }));
  EXPECT_EQ(greys.size(), 3u * (scenes::kFinaleLinkVertices - 1))
      << "2-7, 7-2 and 60-4; none to itself";
  for (float grey : greys) EXPECT_NEAR(grey, 0.75f, 1.0f / 255.0f);
}

TEST(FinaleLink, TheStripRunsFromPThroughNineteenWaveringStepsToQ) {
  const render::Vec4 p{1.0f, 2.0f, 3.0f, 1.0f};
  const render::Vec4 q{2.0f, 4.0f, -1.0f, 1.0f};
  const float T = 183.25f;
  render::Vec4 strip[scenes::kFinaleLinkVertices];
  scenes::linkVertices(p, q, scenes::linkWobbleAt(T), strip);
  EXPECT_EQ(strip[0].x, p.x);
  EXPECT_EQ(strip[0].z, p.z);
  // The first step sits at p, pushed sideways by the wobble of T.
  EXPECT_NEAR(strip[1].x, p.x + 0.05 * std::sin(T), 1e-6);
  EXPECT_NEAR(strip[1].y, p.y + 0.05 * std::cos(T), 1e-6);
  EXPECT_FLOAT_EQ(strip[1].z, p.z);
  // The last step is 0.9 of the way, its wobble nine and six radians on.
  EXPECT_NEAR(strip[19].x, p.x + 0.9 * (q.x - p.x) + 0.05 * std::sin(T + 9.0), 1e-5);
  EXPECT_NEAR(strip[19].y, p.y + 0.9 * (q.y - p.y) + 0.05 * std::cos(T - 6.0), 1e-5);
  EXPECT_NEAR(strip[19].z, p.z + 0.9 * (q.z - p.z), 1e-5);
  EXPECT_EQ(strip[20].x, q.x);
  EXPECT_EQ(strip[20].y, q.y);
  EXPECT_EQ(strip[20].z, q.z);
}

TEST_F(FinaleGL, APassMovesThePointsByTheClockAndLeavesAdditiveState) {
  services::setManualMusicTime(170.0);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_LINE_SMOOTH);
  scenes::drawFinale(render::demoContext(), render::Eye::kLeft);

  EXPECT_EQ(scenes::finaleTime, 185.0f);
  render::Vec4 expected[scenes::kFinalePointCount];
  scenes::computeFinalePoints(185.0f, expected);
  for (int i = 0; i < scenes::kFinalePointCount; ++i) {
    ASSERT_EQ(scenes::finalePoints[i].x, expected[i].x) << i;
    ASSERT_EQ(scenes::finalePoints[i].z, expected[i].z) << i;
    ASSERT_EQ(scenes::finalePoints[i].w, 1.0f);
  }
  // Point 0 with T = 185: (sin(0.5 T + 1), cos(0.5 T + 1) + 1, sin(0.4 T + 1) - 0.5).
  EXPECT_NEAR(scenes::finalePoints[0].x, std::sin(0.5 * 185.0 + 1.0), 1e-5);
  EXPECT_NEAR(scenes::finalePoints[0].y, std::cos(0.5 * 185.0 + 1.0) + 1.0, 1e-5);
  EXPECT_NEAR(scenes::finalePoints[0].z, std::sin(0.4 * 185.0 + 1.0) - 0.5, 1e-5);

  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ONE);
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 1.0f);
  GLfloat modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  EXPECT_EQ(testing_support::glErrorText(), "");
}

}  // namespace
