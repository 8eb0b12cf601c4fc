// The cube field: placements kept off the view axis, draws taken in order, the list.
#include "scenes/cube_field.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <set>
#include <vector>

#include "services/random.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

TEST(CubeField, CoordinatesNearTheAxisMoveOutToOne) {
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {
      {0.0f, -1.0f},   {-0.0f, -1.0f}, {-0.3f, -1.0f}, {-0.999f, -1.0f}, {-1.0f, -1.0f},
      {1e-7f, 1.0f},   {0.7f, 1.0f},   {1.0f, 1.0f},   {-9.9f, -9.9f},   {4.5f, 4.5f},
  };
  for (const Case& c : cases) EXPECT_EQ(scenes::keepOffAxis(c.in), c.out) << c.in;
}

class CubeFieldGL : public scene_test::SceneGL {};

TEST_F(CubeFieldGL, PlacesFiftyCubesOffTheAxisFromSixDrawsEach) {
  services::restartRandomSequence();
  scenes::buildCubes();
  // The sequence's first draws are 41, 18467, 6334, 26500, 19169, 15724: y from the
  // first, x from the second, z from the third; the axis takes y, x, z in turn.
  EXPECT_NEAR(scenes::cubePositions[0].x, 1.2717063f, 1e-5f);
  EXPECT_NEAR(scenes::cubePositions[0].y, -9.9749748f, 1e-5f);
  EXPECT_NEAR(scenes::cubePositions[0].z, -11.598254f, 1e-4f);
  EXPECT_NEAR(scenes::cubeAxes[0].x, 0.1700186f, 1e-5f);
  EXPECT_NEAR(scenes::cubeAxes[0].y, 0.6174810f, 1e-5f);
  EXPECT_NEAR(scenes::cubeAxes[0].z, -0.0402539f, 1e-5f);
  // The next cube starts with the seventh draw (11478 for y).
  EXPECT_NEAR(scenes::cubePositions[1].y, 11478.0f * 20.0f / 32767.0f - 10.0f, 1e-5f);

  for (int i = 0; i < scenes::kCubeCount; ++i) {
    SCOPED_TRACE(i);
    const render::Vec4& p = scenes::cubePositions[i];
    const render::Vec4& a = scenes::cubeAxes[i];
    EXPECT_GE(std::fabs(p.x), 1.0f);
    EXPECT_GE(std::fabs(p.y), 1.0f);
    EXPECT_LE(std::fabs(p.x), 10.0f);
    EXPECT_LE(std::fabs(p.y), 10.0f);
    EXPECT_LE(p.z, 0.0f);
    EXPECT_GE(p.z, -60.0f);
    EXPECT_LE(std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z), 3.0f);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_EQ(a.w, 1.0f);
  }
}

TEST_F(CubeFieldGL, TheListHoldsSixFacesOfTheCubeAndDrawsNothingWhenBuilt) {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -2, 2, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  glColor3f(1, 1, 1);
  const auto atBuild = scene_test::captureFeedback(GL_3D, [] { scenes::buildCubes(); });
  EXPECT_TRUE(atBuild.empty()) << "compiling draws nothing";
  ASSERT_TRUE(glIsList(scenes::cubeList));

  const auto buffer = scene_test::captureFeedback(GL_3D, [] { glCallList(scenes::cubeList); });
  // The quads arrive as polygons (GL may split them); map them back to model space
  // and find the face each lies on: every corner at +-1, one coordinate shared.
  std::set<std::pair<int, int>> faces;   // (axis, side)
  size_t i = 0;
  while (i < buffer.size()) {
    ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
    const int n = static_cast<int>(buffer[i + 1]);
    std::vector<std::array<double, 3>> corners;
    for (int v = 0; v < n; ++v) {
      const float* w = &buffer[i + 2 + 3 * v];
      corners.push_back({w[0] / 512.0 * 4.0 - 2.0, w[1] / 512.0 * 4.0 - 2.0,
                         (w[2] * 2.0 - 1.0) * -2.0});   // glOrtho's z runs the other way
      for (double c : corners.back()) EXPECT_NEAR(std::fabs(c), 1.0, 1e-3);
    }
    int sharedAxes = 0;
    for (int axis = 0; axis < 3; ++axis) {
      bool shared = true;
      for (int v = 1; v < n; ++v) shared = shared && std::fabs(corners[v][axis] - corners[0][axis]) < 1e-3;
      if (shared) {
        ++sharedAxes;
        faces.insert({axis, corners[0][axis] > 0 ? 1 : -1});
      }
    }
    EXPECT_EQ(sharedAxes, 1) << "a polygon lies flat on one face";
    i += 2 + 3 * static_cast<size_t>(n);
  }
  EXPECT_EQ(faces.size(), 6u) << "every face of the cube";
}

}  // namespace
