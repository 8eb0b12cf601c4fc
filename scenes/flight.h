// The aircraft hanging over the landscape, with two particle exhausts when trails are on.
//
// drawFlight(...) is one eye pass drawn right after the landscape, on its picture and
// depth: light 1 placed in the landscape's view, a camera of its own bobbing with
// sin T of the music time T, the aircraft (aircraftList) rolled by the landscape's
// bank plus a wobble, and with trails the two exhausts, built on the first such
// call and drawn additively in the aircraft's frame. It leaves the landscape's view
// on the modelview, lighting off with light 1 enabled, 2D texturing on; blending on
// and depth test off without trails, blending off and depth test on with them.
#pragma once

#include <GL/gl.h>

#include "particles/particle_system.h"
#include "render/stereo_camera.h"
#include "render/vec4.h"

namespace render {
class DemoContext;
}  // namespace render

namespace scenes {

void drawFlight(GLuint texture, float bankDegrees, render::DemoContext& context, render::Eye eye,
                bool trails);

// The state part of one eye pass at music time T, which drawFlight takes first: with
// trails, the exhausts (built on the first such call) updated to T. A replay that
// wants the state without the pixels calls it alone.
void stepFlight(float T, bool trails);

// ---- the scene's process-wide state: built on the first call with trails, kept
// across restarts

extern bool exhaustsBuilt;
extern particles::ParticleSystem leftExhaust;   // negative x side of the aircraft frame
extern particles::ParticleSystem rightExhaust;  // positive x side

constexpr int kExhaustParticles = 100;

// ---- the motion drawFlight follows

// Where the flight camera stands and how the aircraft is turned at music time T.
struct AircraftPose {
  float cameraHeight;   // sin T - 0.7; the camera looks straight along -z
  float rollDegrees;    // about z: 20 sin 2T + bank
  float pitchDegrees;   // about x, after the roll: 5 sin T
};

AircraftPose aircraftPose(float T, float bankDegrees);

// Emitter of an exhaust from two draws u1, u2 in 0..1: left x -0.055..-0.025, right
// x 0.025..0.055, y -0.06..-0.03, at the nozzles' z of -0.489.
render::Vec4 exhaustOrigin(bool right, float u1, float u2);

}  // namespace scenes
