// Particles: the update rule with its edge steps, the build's random draws in order,
// and the quad batch on GL.
#include "particles/particle.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "particles/particle_system.h"
#include "services/random.h"
#include "tests/support/gl_context.h"

namespace {

// The shared sequence's rule, replayed from its start (state 1).
class ReferenceDraws {
 public:
  // The unsigned state wraps modulo 2^32, and bits 16 to 30 are the draw, from 0 to 32767. The
  // first one: 1 x 214013 + 2531011 = 2745024, shifted right by 16 gives 41.
  int32_t next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
  }

 private:
  // Has to equal the state that restartRandomSequence() leaves, or no draw would agree with the
  // build's.
  uint32_t state_ = 1;
};

// 1/32767: scales a draw to 0..1, both ends included.
constexpr float kUnit = 3.0518509447574615e-05f;
// 3/32767: scales a draw to an age of 0 to 3 seconds, the lifetime the built particles get.
constexpr float kAge = 9.155552834272385e-05f;

// A mortal particle born at time 10 at the origin, drifting along +x, reborn at (-5, 2, 3).
particles::Particle mortalParticle() {
  particles::Particle p({-5.0f, 2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 10.0f);
  p.setAcceleration(1.0f, 0.0f, 0.0f, 1.0f);
  p.setAccelerationScale(0.5f);
  // Sets the velocity of rebirth as well: the constructor was given zero, yet the rebirth test
  // expects 0.2 again.
  p.setVelocity(0.2f, 0.0f, 0.0f, 1.0f);
  p.baseColour = {1.0f, 0.5f, 0.25f, 1.0f};
  p.immortal = false;
  p.lifetime = 2.0f;
  return p;
}

TEST(Particle, ConstructorGivesAnImmortalFallingParticleAtRest) {
  const particles::Particle p({1, 2, 3, 1}, {4, 5, 6, 1}, 7.5f);
  EXPECT_TRUE(p.immortal);
  EXPECT_FLOAT_EQ(p.accelerationScale, 0.61f);
  EXPECT_FLOAT_EQ(p.lifetime, 1.0f);
  EXPECT_FLOAT_EQ(p.acceleration.y, -1.0f);
  // The constructor leaves the particle at the origin, not at its spawn position (1, 2, 3); a
  // particle that should start at its spawn point must be put there, as ParticleSystem::build
  // does.
  EXPECT_FLOAT_EQ(p.position.x, 0.0f);
  EXPECT_FLOAT_EQ(p.spawnPosition.z, 3.0f);
  EXPECT_FLOAT_EQ(p.spawnVelocity.y, 5.0f);
  EXPECT_FLOAT_EQ(p.velocity.y, 0.0f);
  EXPECT_FLOAT_EQ(p.lastUpdateTime, 7.5f);
  EXPECT_FLOAT_EQ(p.birthTime, 7.5f);
}

TEST(Particle, OneStepAcceleratesThenDragsThenMoves) {
  particles::Particle p = mortalParticle();
  p.update(11.0f);   // dt 1, age 1 of 2
  // v = (0.2 + 1 x 0.5 x 1) x 0.7 = 0.49; x = 0 + 1 x 0.49.
  EXPECT_NEAR(p.velocity.x, 0.49f, 1e-6);
  EXPECT_NEAR(p.position.x, 0.49f, 1e-6);
  EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  // The colour is the base colour times the life factor 1 - age / lifetime = 1 - 1/2, so 1.0
  // becomes 0.5 and 0.5 becomes 0.25. Alpha is not faded.
  EXPECT_FLOAT_EQ(p.colour.x, 0.5f);
  EXPECT_FLOAT_EQ(p.colour.y, 0.25f);
  EXPECT_FLOAT_EQ(p.colour.w, 1.0f);
  EXPECT_FLOAT_EQ(p.lastUpdateTime, 11.0f);
}

TEST(Particle, TimeOffsetIsAddedToEveryTime) {
  particles::Particle p = mortalParticle();
  p.timeOffset = 0.5f;
  p.update(10.5f);   // now 11
  // The stored time includes the offset. If only one of the two were shifted, the next step's dt
  // would be off by 0.5.
  EXPECT_FLOAT_EQ(p.lastUpdateTime, 11.0f);
  EXPECT_FLOAT_EQ(p.colour.x, 0.5f);
}

// With dt 0 the acceleration adds nothing and the drag is 0.7^0 = 1, so a frame drawn again at the
// same time leaves the state as it was.
TEST(Particle, SameTimeTwiceMovesNothing) {
  particles::Particle p = mortalParticle();
  p.update(10.5f);
  const particles::Particle before = p;
  p.update(10.5f);
  EXPECT_FLOAT_EQ(p.position.x, before.position.x);
  EXPECT_FLOAT_EQ(p.velocity.x, before.velocity.x);
  EXPECT_FLOAT_EQ(p.colour.x, before.colour.x);
  EXPECT_FLOAT_EQ(p.birthTime, before.birthTime);
}

// Born at 10 with a lifetime of 2, the factor is 0.005 at 11.99, 0 at 12 and -0.005 at 12.01. The
// comparison is strict, so a particle at exactly 0 lives on, drawn black.
TEST(Particle, RebornOnlyOnceTheLifeFactorIsBelowZero) {
  struct Case {
    const char* what;
    float time;
    bool reborn;
  };
  const Case cases[] = {
      {"factor just above 0", 11.99f, false},
      {"factor exactly 0", 12.0f, false},
      {"factor below 0", 12.01f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    particles::Particle p = mortalParticle();
    p.update(c.time);
    if (c.reborn) {
      // Exact values: the frame of rebirth puts the particle on its spawn point with its spawn
      // velocity and takes no step from there.
      EXPECT_FLOAT_EQ(p.position.x, -5.0f);
      EXPECT_FLOAT_EQ(p.position.z, 3.0f);
      EXPECT_FLOAT_EQ(p.velocity.x, 0.2f);
      EXPECT_FLOAT_EQ(p.colour.x, 1.0f);   // drawn at full base colour this frame
      EXPECT_FLOAT_EQ(p.birthTime, c.time);
    } else {
      // At 12.0 the step is v = (0.2 + 2 x 0.5) x 0.7^2 = 0.588 and x = 2 x 0.588 = 1.176; 11.99
      // lands close by.
      EXPECT_GT(p.position.x, 1.0f);
      EXPECT_LT(p.position.x, 2.0f);
      EXPECT_FLOAT_EQ(p.birthTime, 10.0f);
      EXPECT_GE(p.colour.x, 0.0f);
    }
  }
}

TEST(Particle, ImmortalKeepsItsBaseColourAndIsNeverReborn) {
  particles::Particle p = mortalParticle();
  p.immortal = true;
  p.update(100.0f);
  EXPECT_FLOAT_EQ(p.colour.x, 1.0f);
  EXPECT_FLOAT_EQ(p.colour.y, 0.5f);
  EXPECT_FLOAT_EQ(p.birthTime, 10.0f);
  // A step of 90 seconds drags the velocity down to about 5e-13, so the particle barely moves; the
  // check is only that the step was taken at all.
  EXPECT_GT(p.position.x, 0.0f);
}

TEST(Particle, StepBackLowersTheAgeAndEnlargesTheVelocity) {
  particles::Particle p = mortalParticle();
  p.update(11.0f);   // v 0.49, age 1
  p.update(10.5f);   // dt -0.5: age 0.5
  // Time may run backwards: the age falls from 1 to 0.5, so the factor rises to 1 - 0.5/2 = 0.75.
  EXPECT_FLOAT_EQ(p.colour.x, 0.75f);
  // v = (0.49 - 0.25) x 0.7^-0.5
  EXPECT_NEAR(p.velocity.x, 0.24f / std::sqrt(0.7f), 1e-5);
  EXPECT_FLOAT_EQ(p.birthTime, 10.0f);
  // The age is -3, so the factor is 1 + 3/2 = 2.5. It is not clamped, and the colour goes above 1.
  p.update(7.0f);   // before its birth: factor above 1, still not reborn
  EXPECT_FLOAT_EQ(p.birthTime, 10.0f);
  EXPECT_GT(p.colour.x, 1.0f);
  p.update(12.5f);  // age 2.5 of 2
  EXPECT_FLOAT_EQ(p.birthTime, 12.5f);
  EXPECT_FLOAT_EQ(p.position.x, -5.0f);
}

// Replays the draws beside the build. The sequence is shared state, so it must be restarted first,
// and any change in the number or order of draws shifts every value after it.
TEST(ParticleSystem, BuildTakesFourDrawsPerParticleInIndexOrder) {
  services::restartRandomSequence();
  const render::Vec4 origin{0.5f, -0.25f, 2.0f, 1.0f};
  const particles::ParticleSystem system = particles::ParticleSystem::build(origin, 5, 40.0f);
  ASSERT_EQ(system.particles.size(), 5u);
  ReferenceDraws draws;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // One statement per draw keeps the order fixed: the first goes to y, the second to x, the
    // third to z. For particle 0 the first two draws are 41 and 18467, so y is 0.00125 - 0.5 and x
    // is 0.5636 - 0.5.
    const float u1 = draws.next() * kUnit;
    const float u2 = draws.next() * kUnit;
    const float u3 = draws.next() * kUnit;
    const int32_t r = draws.next();
    const particles::Particle& p = system.particles[i];
    EXPECT_FLOAT_EQ(p.acceleration.x, u2 - 0.5f);
    EXPECT_FLOAT_EQ(p.acceleration.y, u1 - 0.5f);
    EXPECT_FLOAT_EQ(p.acceleration.z, u3 - 0.5f);
    // The fourth draw spreads the births over the 3 seconds before the build time, from 37 to 40
    // here, so the particles don't all expire together.
    EXPECT_FLOAT_EQ(p.birthTime, 40.0f - r * kAge);
    EXPECT_FLOAT_EQ(p.accelerationScale, 0.04f);
    EXPECT_FLOAT_EQ(p.lifetime, 3.0f);
    EXPECT_FALSE(p.immortal);
    EXPECT_FLOAT_EQ(p.spawnPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(p.spawnPosition.z, 2.0f);
    EXPECT_FLOAT_EQ(p.baseColour.y, 0.45f);
    EXPECT_FLOAT_EQ(p.baseColour.z, 0.1f);
    EXPECT_FLOAT_EQ(p.spawnVelocity.x, 0.0f);
  }
  EXPECT_EQ(services::randomInt(), draws.next());  // exactly 20 draws taken
}

TEST(ParticleSystem, EveryParticleStartsAtTheEmitterAndIsRebornThereWithinThreeSeconds) {
  const render::Vec4 origin{0.04f, -0.045f, -0.489f, 1.0f};
  particles::ParticleSystem system = particles::ParticleSystem::build(origin, 100, 72.0f);
  for (const particles::Particle& p : system.particles) {
    EXPECT_FLOAT_EQ(p.position.x, origin.x);
    EXPECT_FLOAT_EQ(p.position.z, origin.z);
    EXPECT_LE(p.birthTime, 72.0f);
    EXPECT_GE(p.birthTime, 69.0f);
  }
  // Half a second on, those born before 69.5 have already been reborn and the others have drifted.
  // The acceleration is at most 0.5 x 0.04 = 0.02 an axis, so the drift stays far below the 0.1
  // allowed.
  for (particles::Particle& p : system.particles) p.update(72.5f);
  // Still near the emitter: no particle starts off at the frame's origin.
  for (const particles::Particle& p : system.particles) {
    EXPECT_NEAR(p.position.x, origin.x, 0.1f);
    EXPECT_NEAR(p.position.z, origin.z, 0.1f);
  }
  // Whoever was born by 72 is at least 3.01 seconds old by now, so each particle was reborn either
  // at 72.5 or in this step.
  for (particles::Particle& p : system.particles) p.update(75.01f);
  for (const particles::Particle& p : system.particles) {
    EXPECT_GT(p.birthTime, 72.0f);
    EXPECT_NEAR(p.position.x, origin.x, 0.1f);
  }
}

TEST(ParticleSystem, NoCountMeansNoParticlesAndNoDraws) {
  services::restartRandomSequence();
  const particles::ParticleSystem system = particles::ParticleSystem::build({0, 0, 0, 1}, 0, 1.0f);
  EXPECT_TRUE(system.particles.empty());
  // 41 is the first draw after a restart, so the build took none.
  EXPECT_EQ(services::randomInt(), 41);
}

// Window x, y of every polygon vertex and its colour, from a GL_3D_COLOR feedback buffer.
struct FeedbackQuad {
  // Three or four corners, depending on whether GL splits the quad.
  std::vector<std::array<float, 2>> corners;
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

TEST(ParticleSystem, DrawsOneSmallQuadPerParticleInItsColour) {
  testing_support::HeadlessGL gl;
  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The view is 2 units across 100 pixels, so one unit is 50 pixels, and 500 after this scaling.
  glScalef(10.0f, 10.0f, 1.0f);   // 0.06 units become 0.6 of the view: 30 pixels

  // Three particles held still (no step) at known places; the middle one immortal.
  particles::ParticleSystem system =
      particles::ParticleSystem::build({0.0f, 0.0f, 0.0f, 1.0f}, 3, 5.0f);
  // The centres fall on pixels (25, 25), (50, 70) and (75, 40). With 15 pixels to each side all
  // three quads lie inside the view, so clipping, which comes before feedback, adds or removes no
  // corner.
  const float places[3][2] = {{-0.05f, -0.05f}, {0.0f, 0.04f}, {0.05f, -0.02f}};
  for (int i = 0; i < 3; ++i) {
    particles::Particle& p = system.particles[i];
    p.position = {places[i][0], places[i][1], 0.0f, 1.0f};
    // Equal to the draw time, so dt is 0 and the age is 0: the particles stay where they were put
    // and show their full base colour.
    p.lastUpdateTime = 5.0f;
    p.birthTime = 5.0f;
  }
  system.particles[1].immortal = true;
  system.particles[1].baseColour = {0.2f, 0.4f, 0.6f, 1.0f};

  std::vector<GLfloat> buffer(4096);
  // The buffer must be set before feedback mode is entered. Three whole quads take 90 floats and
  // six triangles 138, well within 4096.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  system.updateAndDraw(5.0f);
  // Leaving feedback mode returns the number of floats written, or a negative number on overflow;
  // the assertion below stops on that and on an empty result.
  const GLint used = glRenderMode(GL_RENDER);
  ASSERT_GT(used, 0);

  std::vector<FeedbackQuad> quads;
  // Each record is a token, a corner count and then 7 floats a corner: x, y, z, r, g, b, a. A quad
  // thus takes 2 + 4 x 7 = 30. An unexpected token ends the test, since the steps through the
  // buffer would no longer fit.
  for (GLint i = 0; i < used;) {
    ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
    const int n = static_cast<int>(buffer[i + 1]);
    i += 2;
    FeedbackQuad q;
    for (int k = 0; k < n; ++k, i += 7) {
      q.corners.push_back({buffer[i], buffer[i + 1]});
      // Each corner overwrites the last one's colour, which is enough because a particle has a
      // single colour.
      q.r = buffer[i + 3];
      q.g = buffer[i + 4];
      q.b = buffer[i + 5];
    }
    quads.push_back(q);
  }
  // Quads may reach the feedback split in two triangles: count covered area instead.
  float area = 0.0f;
  for (const FeedbackQuad& q : quads) {
    for (size_t k = 0; k < q.corners.size(); ++k) {
      const auto& a = q.corners[k];
      const auto& b = q.corners[(k + 1) % q.corners.size()];
      // The shoelace sum: its sign follows the winding, so the absolute value is taken once at the
      // end, and polygons wound in opposite ways would cancel and fail the test.
      area += 0.5f * (a[0] * b[1] - b[0] * a[1]);
    }
  }
  EXPECT_NEAR(std::fabs(area), 3 * 30.0f * 30.0f, 1.0f);
  // Every corner lies 15 pixels from its particle's centre in x and y.
  bool sawImmortal = false;
  for (const FeedbackQuad& q : quads) {
    for (const auto& c : q.corners) {
      bool cornerOfSome = false;
      for (const auto& place : places) {
        // Back from units to pixels: place -0.05 gives centre 25, so its corners must lie at 10
        // and 40.
        const float dx = std::fabs(c[0] - (50.0f + place[0] * 500.0f));
        const float dy = std::fabs(c[1] - (50.0f + place[1] * 500.0f));
        if (std::fabs(dx - 15.0f) < 0.1f && std::fabs(dy - 15.0f) < 0.1f) cornerOfSome = true;
      }
      EXPECT_TRUE(cornerOfSome) << c[0] << ", " << c[1];
    }
    // The middle particle is found by its own base colour, as the order and number of polygons are
    // not fixed.
    if (std::fabs(q.r - 0.2f) < 1e-3 && std::fabs(q.b - 0.6f) < 1e-3) sawImmortal = true;
  }
  EXPECT_TRUE(sawImmortal);
}

}  // namespace
