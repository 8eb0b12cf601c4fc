// A fixed set of particles from one emitter, drawn as one batch of small textured
// quads in the current coordinate frame. There is no spawn rate: a steady stream
// comes from the random ages the particles get at build.
//
// build(origin, count, time) makes the particles, four random draws each in index
// order (acceleration y, x, z parts, then the age). updateAndDraw(t) updates every
// particle to t and draws a 0.06 by 0.06 quad per particle in the x-y plane; the
// caller sets texture, blending and depth state.
#pragma once

#include <cstdint>
#include <vector>

#include "particles/particle.h"
#include "render/vec4.h"

namespace particles {

class ParticleSystem {
 public:
  // count particles emitting from origin; time is the current (music) time.
  static ParticleSystem build(render::Vec4 origin, int32_t count, float time);

  // Updates every particle to time, then draws all of them in one quad batch.
  void updateAndDraw(float time);

  // The two halves of updateAndDraw: every particle to time, in index order ...
  void update(float time);
  // ... and one quad batch of all of them where they are.
  void draw() const;

  std::vector<Particle> particles;   // allocated once in build
};

// ---- what build gives each particle

constexpr float kParticleLifetime = 3.0f;
constexpr float kParticleAccelerationScale = 0.04f;
constexpr render::Vec4 kExhaustColour = {1.0f, 0.45f, 0.1f, 1.0f};
constexpr float kParticleHalfSize = 0.03f;

}  // namespace particles
