// One particle of an exhaust: born at its emitter, drifting under a constant
// acceleration with exponential drag, fading from its base colour to black over its
// lifetime, then reborn at the emitter.
//
// update(t) advances the particle to time t: colour from the age, velocity from the
// acceleration and the drag 0.7^dt, position by one Euler step, and a rebirth once
// the life factor falls strictly below 0. An immortal particle keeps its base colour
// and is never reborn.
#pragma once

#include "render/vec4.h"

namespace particles {

struct Particle {
  // Every Vec4 (0, 0, 0, 1), the rest zero: the state of a slot before build fills it.
  Particle() = default;
  // A particle at rest at the origin, reborn at spawnPosition with spawnVelocity;
  // startTime is both its last update and its birth.
  Particle(render::Vec4 spawnPosition, render::Vec4 spawnVelocity, float startTime);

  void setAcceleration(float x, float y, float z, float w);
  void setAccelerationScale(float scale);
  void setSpawnPosition(float x, float y, float z, float w);
  // Sets both the current and the rebirth velocity.
  void setVelocity(float x, float y, float z, float w);

  // Advances the particle to time t (plus timeOffset).
  void update(float t);

  float accelerationScale = 0.0f;   // per second
  float lifetime = 0.0f;            // seconds from birth to rebirth
  render::Vec4 acceleration;
  render::Vec4 position;
  render::Vec4 spawnPosition;
  render::Vec4 velocity;
  render::Vec4 spawnVelocity;
  render::Vec4 colour;
  render::Vec4 baseColour;
  float timeOffset = 0.0f;
  float lastUpdateTime = 0.0f;
  bool immortal = false;
  float birthTime = 0.0f;
};

}  // namespace particles
