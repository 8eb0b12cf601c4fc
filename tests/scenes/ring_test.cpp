// The rings: where each hangs at a given music time, and the GL state they leave.
#include "scenes/ring.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_list.h"
#include "services/music_clock.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// One beat at 140 per minute, about 0.4286 s.
constexpr double kBeat = 60.0 / 140.0;

class RingGL : public scene_test::SceneGL {
 protected:
  // A stand-in ring: one point at its centre.
  void SetUp() override {
    // The base set-up comes first, as a display list can't be made without a current GL context.
    SceneGL::SetUp();
    mesh::ringList = scene_test::pointAtOriginList();
  }
};

TEST_F(RingGL, RingsHangSevenApartOnTheirOwnPathsAndAdvanceByTheBeat) {
  struct Case {
    double t;
    double advance;
  };
  // The rings move 5 units during a beat and then start over. At 10 s, 23 whole beats have passed
  // and a third of the next, so the advance is about 1.667.
  const Case cases[] = {{0.0, 0.0}, {0.5 * kBeat, 2.5}, {10.0, (10.0 - 23.0 * kBeat) / kBeat * 5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    services::setManualMusicTime(c.t);
    startPass();
    const auto points = scene_test::feedbackPoints(scene_test::captureFeedback(
        GL_3D, [&] { scenes::drawRing(render::demoContext(), render::Eye::kLeft, 1.0f); }));
    // Ring 0 hangs between 0 and 5, behind the camera at z = -2: only rings 1..7 show.
    ASSERT_EQ(points.size(), 7u);
    for (int k = 1; k < scenes::kRingCount; ++k) {
      SCOPED_TRACE(k);
      const double t = static_cast<float>(c.t);
      // Each ring is placed on its path first and the whole offset is then turned about z. Ring 1
      // at time 0 starts at about (-0.785, 1.052), and the turn of 200 degrees takes it to about
      // (1.10, -0.72).
      const double x = 1.25 * std::cos(t + 2.25 * k);
      const double y = 1.25 * std::sin(t + k);
      const double turn = (180.0 + 20.0 * k + 90.0 * t) * kDegree;
      // Clipped points leave no feedback entry, so with ring 0 out of view ring k is found at k -
      // 1.
      const auto world = scene_test::unprojectWithCamera(points[k - 1], render::Eye::kLeft);
      EXPECT_NEAR(world[0], x * std::cos(turn) - y * std::sin(turn), 2e-3);
      EXPECT_NEAR(world[1], x * std::sin(turn) + y * std::cos(turn), 2e-3);
      EXPECT_NEAR(world[2], c.advance - 7.0 * k, 2e-3);
    }
  }
}

TEST_F(RingGL, LeavesTexturingOffLightingOffAndTheModelviewAsFound) {
  services::setManualMusicTime(120.0);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glColor3f(0.1f, 0.2f, 0.3f);
  // A modelview other than the identity shows that the scene restores the caller's matrix, not
  // merely that it resets to a default.
  glTranslatef(1.0f, 2.0f, 3.0f);
  GLfloat entry[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, entry);
  scenes::drawRing(render::demoContext(), render::Eye::kRight, 1.0f);

  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  GLfloat diffuse[4], colour[4];
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(diffuse[i], 1.0f);
    EXPECT_EQ(colour[i], 1.0f);
  }
  GLfloat modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  // An exact match is fair here, since a popped matrix comes back unchanged, without rounding.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], entry[i]) << i;
  EXPECT_EQ(testing_support::glErrorText(), "");
}

}  // namespace
