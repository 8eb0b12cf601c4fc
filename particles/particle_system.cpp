// Building an exhaust's particles from the shared random sequence, and drawing them.
#include "particles/particle_system.h"

#include <GL/gl.h>

#include <cstddef>

#include "services/random.h"

namespace particles {

namespace {

// randomInt() scaled to an age of 0..3 s (3/32767, single precision).
constexpr float kAgeFromDraw = 9.155552834272385e-05f;

}  // namespace

// Each particle gets a random acceleration and a random age of up to 3 s. It waits
// at the emitter, and its clock runs from its birth, so its first update carries it
// as far as its age and the stream looks already running from the first frame.
ParticleSystem ParticleSystem::build(render::Vec4 origin, int32_t count, float time) {
  ParticleSystem system;
  system.particles.resize(count > 0 ? static_cast<size_t>(count) : 0);
  for (Particle& slot : system.particles) {
    const float u1 = services::randomFraction();
    const float u2 = services::randomFraction();
    const float u3 = services::randomFraction();
    const float birth = time - static_cast<float>(services::randomInt()) * kAgeFromDraw;
    Particle p({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, birth);
    p.setAcceleration(u2 - 0.5f, u1 - 0.5f, u3 - 0.5f, 1.0f);
    p.setAccelerationScale(kParticleAccelerationScale);
    p.setSpawnPosition(origin.x, origin.y, origin.z, origin.w);
    p.setVelocity(0.0f, 0.0f, 0.0f, 1.0f);
    p.baseColour = kExhaustColour;
    p.immortal = false;
    p.lifetime = kParticleLifetime;
    p.position = origin;
    slot = p;
  }
  return system;
}

// One update per particle, then one quad batch in index order.
void ParticleSystem::updateAndDraw(float time) {
  update(time);
  draw();
}

void ParticleSystem::update(float time) {
  for (Particle& p : particles) p.update(time);
}

void ParticleSystem::draw() const {
  const float d = kParticleHalfSize;
  glBegin(GL_QUADS);
  for (const Particle& p : particles) {
    const render::Vec4& q = p.position;
    glColor3f(p.colour.x, p.colour.y, p.colour.z);
    glTexCoord2i(0, 1);
    glVertex3f(q.x - d, q.y - d, q.z);
    glTexCoord2i(0, 0);
    glVertex3f(q.x - d, q.y + d, q.z);
    glTexCoord2i(1, 0);
    glVertex3f(q.x + d, q.y + d, q.z);
    glTexCoord2i(1, 1);
    glVertex3f(q.x + d, q.y - d, q.z);
  }
  glEnd();
}

}  // namespace particles
