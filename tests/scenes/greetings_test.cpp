// The greetings: the camera's flight, each cube's logo and turn, the state left.
#include "scenes/greetings.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/cube_field.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Six logos of clearly different colours, registered under the logo keys.
const uint8_t kLogoColours[scenes::kGreetingLogoCount][3] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

// Each test starts from the same scene: the base set-up runs first because registering textures
// and building the cubes need its GL context, and logos_ keeps the texture names so that a test
// can tell which one is bound. Tests then overwrite the shared cube positions, axes or display
// list as they need.
class GreetingsGL : public scene_test::SceneGL {
 protected:
  void SetUp() override {
    SceneGL::SetUp();
    for (int i = 0; i < scenes::kGreetingLogoCount; ++i) {
      logos_[i] = scene_test::registerSolidTexture(scenes::kGreetingLogos[i], kLogoColours[i][0],
                                                   kLogoColours[i][1], kLogoColours[i][2]);
    }
    scenes::buildCubes();
  }

  // The cubes in a 10 by 5 grid facing the camera, 31 units ahead of its start.
  void layOutGrid() {
    for (int c = 0; c < scenes::kCubeCount; ++c) {
      // Integer division gives the row and the remainder the column, so cube 13 lands in column 3
      // of row 1, at x -7.5 and y -5.
      scenes::cubePositions[c] =
          render::Vec4{-22.5f + 5.0f * (c % 10), -10.0f + 5.0f * (c / 10), -30.0f, 1.0f};
      // An axis along z keeps every turn in the plane facing the camera, so an angle can be read
      // straight from x and y.
      scenes::cubeAxes[c] = render::Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    }
  }

  GLuint logos_[scenes::kGreetingLogoCount] = {};
};

TEST_F(GreetingsGL, TheCameraFliesAlongMinusZAtTwoUnitsPerSecond) {
  struct Case {
    float localTime;
    float z;
  };
  // The expected z is 1 - 2t: at 1.5 s that is -2, and at 27.452 s it is 1 - 54.904 = -53.904.
  for (const Case c : {Case{0.0f, 1.0f}, Case{1.5f, -2.0f}, Case{27.452f, -53.904f}}) {
    SCOPED_TRACE(c.localTime);
    startPass();
    scenes::drawGreetings(c.localTime, render::demoContext(), render::Eye::kLeft);
    const render::StereoCamera& camera = render::demoContext().camera;
    EXPECT_EQ(camera.position[0], 0.0f);
    EXPECT_EQ(camera.position[1], 0.0f);
    EXPECT_NEAR(camera.position[2], c.z, 1e-4f);
    EXPECT_NEAR(camera.target[2], c.z - 1.0f, 1e-4f);
    EXPECT_EQ(camera.eyeOffset, 0.01f);
    EXPECT_EQ(camera.fov, 90.0f);
  }
}

TEST_F(GreetingsGL, EachCubeShowsLogoCModSixAtFullBrightness) {
  layOutGrid();
  // Blending and a dim colour are set first so that the scene has to undo both; a leftover 0.3
  // grey would darken the logos and no pixel would match its colour exactly.
  glEnable(GL_BLEND);
  glColor3f(0.3f, 0.3f, 0.3f);
  scenes::drawGreetings(0.0f, render::demoContext(), render::Eye::kLeft);
  scene_test::saveRenderArea("greetings_logo_grid");
  int perLogo[scenes::kGreetingLogoCount] = {};
  for (int c = 0; c < scenes::kCubeCount; ++c) {
    const auto w = scene_test::projectWithCamera(scenes::cubePositions[c], render::Eye::kLeft);
    const auto rgb = scene_test::pixelAt(static_cast<int>(w[0]), static_cast<int>(w[1]));
    // -1 stands for a pixel that matches no logo, and the count below skips it rather than index
    // before the array.
    int shown = -1;
    for (int logo = 0; logo < scenes::kGreetingLogoCount; ++logo) {
      if (rgb[0] == kLogoColours[logo][0] && rgb[1] == kLogoColours[logo][1] &&
          rgb[2] == kLogoColours[logo][2]) {
        shown = logo;
      }
    }
    EXPECT_EQ(shown, c % scenes::kGreetingLogoCount)
        << "cube " << c << ": " << rgb[0] << "," << rgb[1] << "," << rgb[2];
    if (shown >= 0) ++perLogo[shown];
  }
  // 50 cubes over 6 logos is 8 each with 2 left over, so logos 0 and 1 get a ninth.
  const int expected[scenes::kGreetingLogoCount] = {9, 9, 8, 8, 8, 8};
  for (int logo = 0; logo < scenes::kGreetingLogoCount; ++logo)
    EXPECT_EQ(perLogo[logo], expected[logo]);

  // Left: texturing on with cube 49's logo, blending off, depth test on, white.
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(static_cast<GLuint>(testing_support::glInteger(GL_TEXTURE_BINDING_2D)),
            logos_[49 % scenes::kGreetingLogoCount]);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST_F(GreetingsGL, CubeCTurnsAt45SinCDegreesPerSecondAboutItsAxis) {
  layOutGrid();
  // A stand-in cube: one point one unit along x from its centre.
  scenes::cubeList = glGenLists(1);
  // One vertex per cube means one feedback point per cube, in drawing order, so points[c] belongs
  // to cube c.
  glNewList(scenes::cubeList, GL_COMPILE);
  glBegin(GL_POINTS);
  glVertex3f(1, 0, 0);
  glEnd();
  glEndList();
  const float localTime = 2.0f;
  const auto points = scene_test::feedbackPoints(scene_test::captureFeedback(
      GL_3D, [&] { scenes::drawGreetings(localTime, render::demoContext(), render::Eye::kLeft); }));
  // This must stop the test on a mismatch, since the loop indexes points by cube number.
  ASSERT_EQ(points.size(), static_cast<size_t>(scenes::kCubeCount));
  for (int c = 0; c < scenes::kCubeCount; ++c) {
    SCOPED_TRACE(c);
    const auto world = scene_test::unprojectWithCamera(points[c], render::Eye::kLeft);
    // Cube 1 after 2 s has turned 90 x sin(1), about 75.7 degrees, which puts its point near
    // (0.247, 0.969) from the centre.
    const double angle = 45.0 * localTime * std::sin(static_cast<double>(c)) * kDegree;
    EXPECT_NEAR(world[0] - scenes::cubePositions[c].x, std::cos(angle), 2e-3);
    EXPECT_NEAR(world[1] - scenes::cubePositions[c].y, std::sin(angle), 2e-3);
  }
}

}  // namespace
