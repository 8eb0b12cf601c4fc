// The camera's matrices and colour masks, read back from real GL.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "render/demo_context.h"
#include "tests/support/gl_context.h"

namespace {

using Matrix = std::array<float, 16>;   // column-major, as GL stores it
using Point = std::array<double, 3>;

Matrix readMatrix(GLenum which) {
  Matrix m{};
  glGetFloatv(which, m.data());
  return m;
}

// Applies the affine part of a column-major matrix, where column c, row r sits at m[4 * c + r], so
// m[12..14] is the translation. The point's w is taken as 1 and the bottom row is ignored, so this
// suits views but not projections.
Point transform(const Matrix& m, const Point& p) {
  Point out{};
  for (int row = 0; row < 3; ++row) {
    out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  }
  return out;
}

std::array<GLboolean, 4> readMask() {
  std::array<GLboolean, 4> mask{};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
  return mask;
}

// A look-at view maps its eye point to the origin, its centre onto the -z axis and
// the world's up onto +y (the view directions here are all level).
void expectLookAt(const Matrix& view, const Point& eye, const Point& centre) {
  const Point atEye = transform(view, eye);
  for (double v : atEye) EXPECT_NEAR(v, 0.0, 1e-6);
  // A view keeps lengths, so the centre must land as far down -z as it lies from the eye. For the
  // eye (-0.02, 0, 2) and centre (0.02, 0, 0) that is sqrt(0.0016 + 4), about 2.0004.
  const double distance = std::hypot(centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]);
  const Point atCentre = transform(view, centre);
  EXPECT_NEAR(atCentre[0], 0.0, 1e-6);
  EXPECT_NEAR(atCentre[1], 0.0, 1e-6);
  EXPECT_NEAR(atCentre[2], -distance, 1e-5);
  const Point above = transform(view, {eye[0], eye[1] + 1.0, eye[2]});
  EXPECT_NEAR(above[1], 1.0, 1e-6);
}

// Alpha stays writable in each of these masks; the two passes split only red from green and blue.
constexpr std::array<GLboolean, 4> kRed = {GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE};
constexpr std::array<GLboolean, 4> kCyan = {GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE};
constexpr std::array<GLboolean, 4> kAll = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};

struct EyeCase {
  const char* label;
  bool stereo;
  float eyeOffset;
  render::Eye eye;
  Point eyePoint;
  Point centre;
  std::array<GLboolean, 4> mask;
};

// The eye moves by the offset to one side and the centre by as much to the other, so both lines of
// sight cross x = 0 at z = 1, halfway. With stereo off the offset has no effect, while a zero
// offset with stereo on still splits the colours.
const EyeCase kEyeCases[] = {
    {"defaults, red pass", true, 0.02f, render::Eye::kLeft, {-0.02, 0, 2}, {0.02, 0, 0}, kRed},
    {"defaults, cyan pass", true, 0.02f, render::Eye::kRight, {0.02, 0, 2}, {-0.02, 0, 0}, kCyan},
    {"stereo off, first pass", false, 0.02f, render::Eye::kLeft, {0, 0, 2}, {0, 0, 0}, kAll},
    {"stereo off, second pass", false, 0.02f, render::Eye::kRight, {0, 0, 2}, {0, 0, 0}, kAll},
    {"offset 0, red pass", true, 0.0f, render::Eye::kLeft, {0, 0, 2}, {0, 0, 0}, kRed},
    {"offset 0, cyan pass", true, 0.0f, render::Eye::kRight, {0, 0, 2}, {0, 0, 0}, kCyan},
};

}  // namespace

TEST(StereoCamera, ViewAndMaskOfEachEye) {
  testing_support::HeadlessGL gl;
  for (const EyeCase& c : kEyeCases) {
    SCOPED_TRACE(c.label);
    render::DemoContext context;
    context.setStereo(c.stereo);
    context.camera.setEyeOffset(c.eyeOffset);
    // GL state outlives each case's context, so matrix mode and mask are set again here; otherwise
    // the cyan mask of one case would carry into the next.
    glMatrixMode(GL_MODELVIEW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    context.camera.apply(c.eye);
    expectLookAt(readMatrix(GL_MODELVIEW_MATRIX), c.eyePoint, c.centre);
    EXPECT_EQ(readMask(), c.mask);
    // apply also sets the projection, so this checks that it comes back to the modelview, with no
    // matrix left pushed.
    EXPECT_EQ(testing_support::glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(testing_support::glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
  }
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// perspective(fov, 1, 0.1, 10000): the scale 1/tan(fov/2) on both axes, whatever
// the window or letterbox.
TEST(StereoCamera, ProjectionFollowsTheFovOfEachApply) {
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  glMatrixMode(GL_MODELVIEW);
  context.camera.apply(render::Eye::kLeft);
  Matrix projection = readMatrix(GL_PROJECTION_MATRIX);
  // The default field of view is 90 degrees, and 1 / tan(45 degrees) = 1.
  EXPECT_NEAR(projection[0], 1.0, 1e-6);
  EXPECT_NEAR(projection[5], 1.0, 1e-6);
  const double near = 0.1f;
  const double far = 10000.0;
  EXPECT_NEAR(projection[10], (far + near) / (near - far), 1e-6);
  EXPECT_NEAR(projection[14], 2.0 * far * near / (near - far), 1e-6);
  // This entry makes clip w equal to -z in eye space, which gives the perspective division.
  EXPECT_EQ(projection[11], -1.0f);

  // A field of view changed between the passes takes effect in the second one.
  context.camera.setFov(60.0f);
  context.camera.apply(render::Eye::kRight);
  projection = readMatrix(GL_PROJECTION_MATRIX);
  // Half of 60 degrees is 30, so the scale is about 1.732.
  const double scale = 1.0 / std::tan(30.0 * M_PI / 180.0);
  EXPECT_NEAR(projection[0], scale, 1e-5);
  EXPECT_NEAR(projection[5], scale, 1e-5);
}
