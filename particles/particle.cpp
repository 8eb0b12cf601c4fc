// A particle's constructor, setters and its update rule.
#include "particles/particle.h"

#include <cmath>

namespace particles {

namespace {
constexpr double kDragPerSecond = 0.7;   // the velocity keeps 70 % of itself per second
}  // namespace

// Immortal, falling slowly, black, at the origin; startTime is its birth.
Particle::Particle(render::Vec4 spawnPosition_, render::Vec4 spawnVelocity_, float startTime)
    : accelerationScale(0.61f),
      lifetime(1.0f),
      acceleration{0.0f, -1.0f, 0.0f, 1.0f},
      spawnPosition(spawnPosition_),
      spawnVelocity(spawnVelocity_),
      timeOffset(0.0f),
      lastUpdateTime(startTime),
      immortal(true),
      birthTime(startTime) {}

// Direction and size of the constant acceleration.
void Particle::setAcceleration(float x, float y, float z, float w) { acceleration = {x, y, z, w}; }

// Multiplies the acceleration.
void Particle::setAccelerationScale(float scale) { accelerationScale = scale; }

// Where the particle is reborn.
void Particle::setSpawnPosition(float x, float y, float z, float w) { spawnPosition = {x, y, z, w}; }

// The current velocity and the velocity at rebirth.
void Particle::setVelocity(float x, float y, float z, float w) {
  velocity = {x, y, z, w};
  spawnVelocity = velocity;
}

// Colour from the age, then one drag-and-Euler step of length dt, then rebirth if
// the life is over. A negative dt (clock jumped back) runs the same rule backwards.
void Particle::update(float t) {
  const float now = t + timeOffset;
  const float dt = now - lastUpdateTime;

  colour = baseColour;
  float life = 1.0f;
  if (!immortal) {
    life = 1.0f - (now - birthTime) / lifetime;
    colour = {life * baseColour.x, life * baseColour.y, life * baseColour.z, 1.0f};
  }

  const float k = dt * accelerationScale;
  velocity.x += k * acceleration.x;
  velocity.y += k * acceleration.y;
  velocity.z += k * acceleration.z;

  const float drag = static_cast<float>(std::pow(kDragPerSecond, static_cast<double>(dt)));
  velocity.x *= drag;
  velocity.y *= drag;
  velocity.z *= drag;

  position.x += dt * velocity.x;
  position.y += dt * velocity.y;
  position.z += dt * velocity.z;

  lastUpdateTime = now;

  if (life < 0.0f) {
    position = spawnPosition;
    velocity = spawnVelocity;
    colour = baseColour;
    birthTime = now;
  }
}

}  // namespace particles
