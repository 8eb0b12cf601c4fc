// The flight: the aircraft's pose, the exhausts built once with their draws in order
// and drawn in the aircraft's frame, the light placed in the landscape's view, and the
// GL state the scene leaves.
#include "scenes/flight.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mesh/mesh_list.h"
#include "scenes/landscape.h"
#include "services/music_clock.h"
#include "services/random.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// This is 1/32767 as a float, so a draw of 0..32767 becomes a fraction from 0 to 1 with both ends
// included.
constexpr float kUnit = 3.0518509447574615e-05f;

using Point = std::array<double, 3>;

// The shared sequence's rule, replayed from its start (state 1).
class ReferenceDraws {
 public:
  int32_t next() {
    // Unsigned arithmetic makes the wrap at 32 bits well defined. From state 1 the first step
    // gives 2745024, and its upper half, 2745024 >> 16, is 41, the first draw the tests expect.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
  }
  void skip(int n) {
    for (int i = 0; i < n; ++i) next();
  }

 private:
  uint32_t state_ = 1;
};

// Window points and polygons of a GL_3D feedback buffer.
struct Feedback {
  std::vector<Point> points;
  std::vector<std::vector<Point>> polygons;
};

Feedback parseFeedback(const std::vector<GLfloat>& b) {
  Feedback f;
  auto vertex = [&](size_t i) { return Point{b[i], b[i + 1], b[i + 2]}; };
  for (size_t i = 0; i < b.size();) {
    const GLfloat token = b[i];
    if (token == GL_POINT_TOKEN) {
      f.points.push_back(vertex(i + 1));
      i += 4;
    } else if (token == GL_POLYGON_TOKEN) {
      // Feedback buffers hold only floats, so the corner count arrives as one and is converted
      // before use.
      const int n = static_cast<int>(b[i + 1]);
      std::vector<Point> polygon;
      for (int k = 0; k < n; ++k) polygon.push_back(vertex(i + 2 + 3 * k));
      f.polygons.push_back(polygon);
      i += 2 + 3 * n;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 7;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 2;
    } else {
      i += 4;   // bitmap and pixel tokens
    }
  }
  return f;
}

// A stand-in aircraft: its origin, then points 0.1 along its x and its z (the nose).
GLuint markerAircraft() {
  // The list is only compiled here, so nothing reaches a feedback buffer until the scene calls it.
  // Each marker then gives one point record, in this order: origin, x marker, nose.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  glVertex3f(0.1f, 0, 0);
  glVertex3f(0, 0, 0.1f);
  glEnd();
  glEndList();
  return list;
}

// World position of an aircraft-frame point at T = 24 pi with no bank: scaled by 3,
// tilted 20 degrees about x, turned 180 about y, lowered by 1.2.
Point aircraftToWorldAt24Pi(double x, double y, double z) {
  const double c = std::cos(20 * kDegree), s = std::sin(20 * kDegree);
  // The steps apply from the inside out; the turn by 180 degrees negates x and z. The nose marker
  // (0, 0, 0.1) becomes 0.3 long, tilts to y = -0.103 and z = 0.282, and ends near (0, -1.303,
  // -0.282).
  return {-3 * x, -1.2 + 3 * y * c - 3 * z * s, -(3 * y * s + 3 * z * c)};
}

void expectNear(const Point& got, const Point& want, double tolerance) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

class FlightGL : public scene_test::SceneGL {
 protected:
  // Every test starts before the exhausts exist, with the sequence at its start.
  void SetUp() override {
    // The base set-up comes first, because the display list and the textures below need a current
    // GL context.
    SceneGL::SetUp();
    // The flag and both systems are globals that outlive a test. They are cleared together with
    // the restart of the random sequence, so that the next build starts from the first draw.
    scenes::exhaustsBuilt = false;
    scenes::leftExhaust = {};
    scenes::rightExhaust = {};
    services::restartRandomSequence();
    // The scene draws the aircraft through this list, so three known points in its place let a
    // test read the pose from the feedback.
    mesh::aircraftList = markerAircraft();
    konetex_ = scene_test::registerSolidTexture("konetex", 200, 200, 200);
    particle_ = scene_test::registerSolidTexture("particle", 255, 255, 255);
  }
  // One pass at music time T, in feedback.
  Feedback pass(double T, float bankDegrees, bool trails, render::Eye eye = render::Eye::kLeft) {
    // drawFlight gets no time argument; it reads the music clock, so the time has to be set before
    // the pass.
    services::setManualMusicTime(T);
    startPass();
    return parseFeedback(scene_test::captureFeedback(GL_3D, [&] {
      scenes::drawFlight(konetex_, bankDegrees, render::demoContext(), eye, trails);
    }));
  }
  GLuint konetex_ = 0;
  GLuint particle_ = 0;
};

TEST_F(FlightGL, AircraftPoseFollowsBankWobbleAndTheBobbingCamera) {
  const double c20 = std::cos(20 * kDegree), s20 = std::sin(20 * kDegree);
  const double c25 = std::cos(25 * kDegree), s25 = std::sin(25 * kDegree);
  struct Case {
    const char* what;
    double T;
    float bank;
    double cameraHeight;
    Point xPoint, nosePoint;   // world positions of the markers 0.1 along x and z
  };
  // At 24 pi the sine is 0, which leaves a tilt of 20 degrees and a camera height of -0.7. A
  // quarter turn later the sine is 1: the tilt is 25 degrees and the height 0.3. The bank turns
  // about the nose axis, so in the second case the nose marker stays where it was while the x
  // marker swings upwards.
  const Case cases[] = {
      {"24 pi, no bank: only the 180 and 20 degree turns", 24 * kPi, 0.0f, -0.7,
       {-0.3, -1.2, 0.0}, {0.0, -1.2 - 0.3 * s20, -0.3 * c20}},
      {"a bank of 90 rolls before the tilt", 24 * kPi, 90.0f, -0.7,
       {0.0, -1.2 + 0.3 * c20, -0.3 * s20}, {0.0, -1.2 - 0.3 * s20, -0.3 * c20}},
      {"sin T = 1: camera up, 5 degrees more pitch", 24 * kPi + kPi / 2, 0.0f, 0.3,
       {-0.3, -1.2, 0.0}, {0.0, -1.2 - 0.3 * s25, -0.3 * c25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Feedback f = pass(c.T, c.bank, false);
    // Without trails the markers are the only points drawn. The count must hold before they are
    // indexed below.
    ASSERT_EQ(f.points.size(), 3u);
    const render::StereoCamera& camera = render::demoContext().camera;
    EXPECT_NEAR(camera.position[1], c.cameraHeight, 1e-4);
    EXPECT_NEAR(camera.target[1], c.cameraHeight, 1e-4);
    EXPECT_FLOAT_EQ(camera.position[2], 2.4f);
    EXPECT_FLOAT_EQ(camera.target[2], 0.0f);
    EXPECT_FLOAT_EQ(camera.fov, 90.0f);
    // Feedback gives window coordinates, which include the camera's bob. Unprojecting with the
    // same camera takes it out again, so the aircraft's origin is at y = -1.2 in each case even
    // though the camera height changes.
    expectNear(scene_test::unprojectWithCamera(f.points[0], render::Eye::kLeft), {0.0, -1.2, 0.0},
               2e-3);
    expectNear(scene_test::unprojectWithCamera(f.points[1], render::Eye::kLeft), c.xPoint, 2e-3);
    expectNear(scene_test::unprojectWithCamera(f.points[2], render::Eye::kLeft), c.nosePoint, 2e-3);
  }
}

TEST_F(FlightGL, WithoutTrailsNoExhaustIsBuiltOrDrawn) {
  const Feedback f = pass(80.0, 0.0f, false);
  EXPECT_FALSE(scenes::exhaustsBuilt);
  EXPECT_TRUE(f.polygons.empty());
  EXPECT_TRUE(scenes::leftExhaust.particles.empty());
  EXPECT_EQ(services::randomInt(), 41);  // not one draw taken
}

TEST_F(FlightGL, FirstCallWithTrailsBuildsBothExhaustsOnceInDrawOrder) {
  const double T = 72.0;
  pass(T, 0.0f, true);
  ASSERT_TRUE(scenes::exhaustsBuilt);
  ASSERT_EQ(scenes::leftExhaust.particles.size(), 100u);
  ASSERT_EQ(scenes::rightExhaust.particles.size(), 100u);

  ReferenceDraws draws;
  // Declarators in one declaration are initialised from left to right, so l1 is sure to take the
  // first draw and l2 the second.
  const float l1 = draws.next() * kUnit, l2 = draws.next() * kUnit;
  const float leftAccY = draws.next() * kUnit - 0.5f;   // the first particle's u1
  // A system's particles use 400 draws. One was taken for leftAccY just above, so 399 remain
  // before the right exhaust's own two offsets.
  draws.skip(399);
  const float r1 = draws.next() * kUnit, r2 = draws.next() * kUnit;
  const float rightAccY = draws.next() * kUnit - 0.5f;
  draws.skip(399);

  const render::Vec4 left = scenes::leftExhaust.particles[0].spawnPosition;
  // A fraction from 0 to 1 puts x between -0.055 and -0.025, around -0.04. The first draw, 41,
  // gives about 0.00125 and so x = -0.05496; the second, 18467, gives about 0.5636 and so y =
  // -0.0431.
  EXPECT_FLOAT_EQ(left.x, l1 * 0.03f - 0.055f);
  EXPECT_FLOAT_EQ(left.y, l2 * 0.03f - 0.06f);
  EXPECT_FLOAT_EQ(left.z, -0.489f);
  // The last particle is read here and the first one on the left, since the two offsets are drawn
  // once per system and shared by its particles.
  const render::Vec4 right = scenes::rightExhaust.particles[99].spawnPosition;
  EXPECT_FLOAT_EQ(right.x, r1 * 0.03f + 0.025f);
  EXPECT_FLOAT_EQ(right.y, r2 * 0.03f - 0.06f);
  EXPECT_FLOAT_EQ(scenes::leftExhaust.particles[0].acceleration.y, leftAccY);
  EXPECT_FLOAT_EQ(scenes::rightExhaust.particles[0].acceleration.y, rightAccY);
  EXPECT_LE(scenes::leftExhaust.particles[0].birthTime, 72.0f);

  const float rightFirstBirth = scenes::rightExhaust.particles[0].birthTime;
  pass(T + 0.5, 0.0f, true);   // later frames only advance the same systems
  // A rebuild would draw new offsets and accelerations; matching spawn points at both ends of the
  // array show that the system is still uniform after the second pass.
  EXPECT_FLOAT_EQ(scenes::rightExhaust.particles[0].spawnPosition.x,
                  scenes::rightExhaust.particles[99].spawnPosition.x);
  EXPECT_FLOAT_EQ(scenes::rightExhaust.particles[0].lastUpdateTime, 72.5f);
  EXPECT_LE(scenes::rightExhaust.particles[0].birthTime, 72.5f);
  // A particle may have been born again between the two passes, which can only move its birth time
  // forward, and not past the current time.
  EXPECT_GE(scenes::rightExhaust.particles[0].birthTime, rightFirstBirth);
  // The time jumps back from 72.5 to 0.5. The update time must follow it down while the spawn
  // point stays, which shows that the systems were not built anew.
  pass(0.5, 0.0f, true);   // after a restart the clock starts again; the systems stay
  EXPECT_FLOAT_EQ(scenes::leftExhaust.particles[0].spawnPosition.x, left.x);
  EXPECT_FLOAT_EQ(scenes::leftExhaust.particles[0].lastUpdateTime, 0.5f);
  // Both sequences must now stand at draw 805. A draw taken by a later frame, or a different
  // number per particle, would shift them apart.
  EXPECT_EQ(services::randomInt(), draws.next());  // exactly 2 + 400 + 2 + 400 draws in all
}

TEST_F(FlightGL, ExhaustsGlowAtTheNozzlesInTheAircraftsFrame) {
  const Feedback f = pass(24 * kPi, 0.0f, true);
  // Two systems of 100 particles give at least one polygon each; the count may be higher because
  // GL is free to split a quad.
  ASSERT_GE(f.polygons.size(), 200u);
  // These are the middles of the random ranges: x runs from 0.025 to 0.055 on either side and y
  // from -0.06 to -0.03. In the world the left one lies near (0.12, -0.825, 1.42).
  const Point leftNozzle = aircraftToWorldAt24Pi(-0.04, -0.045, -0.489);
  const Point rightNozzle = aircraftToWorldAt24Pi(0.04, -0.045, -0.489);
  int nearLeft = 0, nearRight = 0;
  for (const auto& polygon : f.polygons) {
    std::vector<Point> world;
    for (const Point& corner : polygon)
      world.push_back(scene_test::unprojectWithCamera(corner, render::Eye::kLeft));
    Point centre{0, 0, 0};
    double minX = 1e9, maxX = -1e9;
    for (const Point& w : world) {
      for (int k = 0; k < 3; ++k) centre[k] += w[k] / world.size();
      minX = std::min(minX, w[0]);
      maxX = std::max(maxX, w[0]);
    }
    // Only a whole quad shows the full width; a piece of a split or clipped one may be narrower.
    // The tilt about x and the half turn about y leave the extent along x unchanged, so it can be
    // measured directly.
    if (polygon.size() == 4) {
      EXPECT_NEAR(maxX - minX, 0.18, 2e-3);   // 0.06 scaled by 3
    }
    auto distance = [&](const Point& p) {
      return std::hypot(centre[0] - p[0], centre[1] - p[1], centre[2] - p[2]);
    };
    // The radius of 0.3 is 0.1 in the aircraft's frame. The nozzles are only 0.24 apart in the
    // world, so one polygon can count for both.
    if (distance(leftNozzle) < 0.3) ++nearLeft;
    if (distance(rightNozzle) < 0.3) ++nearRight;
  }
  // The exhausts sit on the camera's side of the aircraft, one beside each nozzle;
  // the turn about y puts the frame's left one on the viewer's right.
  EXPECT_GT(leftNozzle[2], 1.0);
  EXPECT_GT(leftNozzle[0], 0.0);
  // Ten of the hundred may be further out, as particles move away from the nozzle with age.
  EXPECT_GE(nearLeft, 90);
  EXPECT_GE(nearRight, 90);
}

TEST_F(FlightGL, LeavesTheLandscapeViewAndItsStateWithAndWithoutTrails) {
  struct Case {
    bool trails;
    bool blend;
    bool depth;
  };
  // The two paths end in opposite blend and depth states, so whatever is drawn next has to set
  // both itself.
  for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(c.trails);
    services::setManualMusicTime(90.0);
    startPass();
    glTranslatef(1.0f, 2.0f, 3.0f);   // stands for the landscape's view
    GLdouble before[16], after[16];
    // Read after the translation, so that a scene which reset the matrix to identity, instead of
    // restoring it, would be caught.
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    scenes::drawFlight(konetex_, 10.0f, render::demoContext(), render::Eye::kLeft, c.trails);
    EXPECT_EQ(testing_support::glErrorText(), "");
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(after[i], before[i]) << i;
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depth);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // The light itself stays enabled although lighting is off, so later code that turns lighting
    // on gets this light as well.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The binding left behind is that of the last thing drawn: the particles with trails, the
    // aircraft without.
    EXPECT_EQ(static_cast<GLuint>(testing_support::glInteger(GL_TEXTURE_BINDING_2D)), c.trails ? particle_ : konetex_);
    GLfloat ambient[4];
    glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[2], 0.6f);
    if (c.trails) {
      // Blending is off at this point, but the additive factors remain and take effect for whoever
      // enables it next without setting its own.
      GLint source = 0, destination = 0;
      glGetIntegerv(GL_BLEND_SRC, &source);
      glGetIntegerv(GL_BLEND_DST, &destination);
      EXPECT_EQ(source, GL_ONE);
      EXPECT_EQ(destination, GL_ONE);
    }
  }
}

TEST_F(FlightGL, LightSitsInEachEyesLandscapeView) {
  render::demoContext().setStereo(true);
  services::setManualMusicTime(60.0);
  std::array<std::array<GLfloat, 4>, 2> light{};
  for (render::Eye eye : {render::Eye::kLeft, render::Eye::kRight}) {
    startPass();
    scenes::drawLandscape(0, 1.0f, render::demoContext(), eye, 1.25f, true);
    // The view has to be read between the two calls: drawLandscape leaves it on the modelview, and
    // drawFlight places the light under it.
    GLfloat view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    scenes::drawFlight(konetex_, 0.0f, render::demoContext(), eye, false);
    GLfloat got[4];
    // GL multiplies a light position by the modelview current at the glLight call and stores the
    // result in eye space, so the query returns the transformed point and not the world one.
    glGetLightfv(GL_LIGHT1, GL_POSITION, got);
    const GLfloat p[4] = {8.0f, -2.0f, -1.0f, 1.0f};
    for (int row = 0; row < 4; ++row) {
      float want = 0.0f;
      // One row of the column-major view times the light's world position. Since w is 1, the
      // view's translation counts in full.
      for (int k = 0; k < 4; ++k) want += view[k * 4 + row] * p[k];
      EXPECT_NEAR(got[row], want, 1e-3) << "eye " << static_cast<int>(eye) << " row " << row;
      light[static_cast<int>(eye)][row] = got[row];
    }
  }
  // A light placed once and kept for both passes would give equal values here, so the gap shows
  // that it is set again for each eye.
  EXPECT_GT(std::fabs(light[0][0] - light[1][0]), 0.5f);
}

}  // namespace
