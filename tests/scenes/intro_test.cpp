// The intro: where the two copies sit and how far they have turned, and its GL state.
#include "scenes/intro.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_list.h"
#include "services/music_clock.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

class IntroGL : public scene_test::SceneGL {
 protected:
  // A stand-in mesh: a point on the mesh's axis and one 0.2 off it along x.
  void SetUp() override {
    SceneGL::SetUp();
    mesh::tunnelList = glGenLists(1);
    glNewList(mesh::tunnelList, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glVertex3f(0.2f, 0, 0);
    glEnd();
    glEndList();
  }
};

TEST_F(IntroGL, CopiesSlideAlongTheViewAxisAndSpinWithTheMusic) {
  struct Case {
    double t;
    float beats;
    double slide;   // the copies sit at slide and slide + 1 along the mesh axis
    double spinDegrees;
  };
  const Case cases[] = {
      {0.0, 4.0f, 0.0, 0.0},
      {60.0 / 140.0 * 2.0, 4.0f, -0.5, 90.0 * 60.0 / 140.0 * 2.0},   // half a 4-beat cycle
      {static_cast<float>(60.0 / 35.0), 4.0f, 0.0, 90.0 * 60.0 / 35.0},  // one whole cycle
      {1.0, 4.0f, -1.0 / (60.0 / 35.0), 90.0},
      {1.0, 1.0f, -(1.0 - 2.0 * 60.0 / 140.0) / (60.0 / 140.0), 90.0},
      {4.0, 1.0f, -(4.0 - 9.0 * 60.0 / 140.0) / (60.0 / 140.0), 360.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    services::setManualMusicTime(c.t);
    startPass();
    const auto points = scene_test::feedbackPoints(scene_test::captureFeedback(
        GL_3D, [&] { scenes::drawIntro(render::demoContext(), render::Eye::kLeft, c.beats); }));
    ASSERT_EQ(points.size(), 4u);
    for (int copy = 0; copy < 2; ++copy) {
      // The mesh's axis lies along the view axis, pointing away from the camera.
      const auto axis = scene_test::unprojectWithCamera(points[2 * copy], render::Eye::kLeft);
      const auto side = scene_test::unprojectWithCamera(points[2 * copy + 1], render::Eye::kLeft);
      const double z = -(c.slide + copy);
      EXPECT_NEAR(axis[0], 0.0, 1e-3);
      EXPECT_NEAR(axis[1], 0.0, 1e-3);
      EXPECT_NEAR(axis[2], z, 1e-3) << "copy " << copy;
      const double spin = c.spinDegrees * kDegree;
      EXPECT_NEAR(side[0], -0.2 * std::cos(spin), 1e-3) << "copy " << copy;
      EXPECT_NEAR(side[1], 0.2 * std::sin(spin), 1e-3) << "copy " << copy;
      EXPECT_NEAR(side[2], z, 1e-3);
    }
  }
}

TEST_F(IntroGL, LeavesLightOneSetAtTheViewerAndLightingOff) {
  services::setManualMusicTime(5.0);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glColor3f(0.2f, 0.3f, 0.4f);
  scenes::drawIntro(render::demoContext(), render::Eye::kLeft, 4.0f);

  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  GLfloat ambient[4], diffuse[4], position[4], colour[4];
  glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);   // eye space: set before the camera
  glGetFloatv(GL_CURRENT_COLOR, colour);
  const float wantAmbient[4] = {0.35f, 0.35f, 0.4f, 1.0f};
  const float wantPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ambient[i], wantAmbient[i]) << i;
    EXPECT_EQ(diffuse[i], 1.0f) << i;
    EXPECT_EQ(position[i], wantPosition[i]) << i;
    EXPECT_EQ(colour[i], 1.0f) << i;
  }
  GLfloat modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  EXPECT_EQ(testing_support::glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

}  // namespace
