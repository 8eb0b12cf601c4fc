// The flight scene: light, camera, the aircraft's transform and the exhausts.
#include "scenes/flight.h"

#include <GL/gl.h>

#include <cmath>

#include "mesh/mesh_list.h"
#include "render/demo_context.h"
#include "services/music_clock.h"
#include "services/random.h"

namespace scenes {

bool exhaustsBuilt = false;
particles::ParticleSystem leftExhaust;
particles::ParticleSystem rightExhaust;

namespace {

constexpr float kNozzleZ = -0.489f;

// Both exhausts from the shared sequence: left origin, its particles, right origin, its particles.
void buildExhausts(float T) {
  const float l1 = services::randomFraction();
  const float l2 = services::randomFraction();
  leftExhaust =
      particles::ParticleSystem::build(exhaustOrigin(false, l1, l2), kExhaustParticles, T);
  const float r1 = services::randomFraction();
  const float r2 = services::randomFraction();
  rightExhaust =
      particles::ParticleSystem::build(exhaustOrigin(true, r1, r2), kExhaustParticles, T);
}

}  // namespace

// Bobbing camera, wobbling roll and pitch, all from the absolute music time.
AircraftPose aircraftPose(float T, float bankDegrees) {
  const float s = static_cast<float>(std::sin(static_cast<double>(T)));
  AircraftPose pose;
  pose.cameraHeight = s - 0.7f;
  pose.rollDegrees = 20.0f * static_cast<float>(std::sin(2.0 * static_cast<double>(T))) + bankDegrees;
  pose.pitchDegrees = 5.0f * s;
  return pose;
}

// The emitters sit a random amount apart, one beside each nozzle.
render::Vec4 exhaustOrigin(bool right, float u1, float u2) {
  const float x = right ? u1 * 0.03f + 0.025f : u1 * 0.03f - 0.055f;
  return {x, u2 * 0.03f - 0.06f, kNozzleZ, 1.0f};
}

// The exhausts are built once, with the music time of the first call with trails.
void stepFlight(float T, bool trails) {
  if (!trails) return;
  if (!exhaustsBuilt) {
    exhaustsBuilt = true;
    buildExhausts(T);
  }
  leftExhaust.update(T);
  rightExhaust.update(T);
}

// The exhausts' state first; light in the landscape's view, own camera, the
// aircraft, then the exhausts.
void drawFlight(GLuint texture, float bankDegrees, render::DemoContext& context, render::Eye eye,
                bool trails) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushMatrix();
  glColor3f(1.0f, 1.0f, 1.0f);

  const float T = static_cast<float>(services::musicTime());
  stepFlight(T, trails);

  const GLfloat ambient[4] = {0.55f, 0.55f, 0.6f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat position[4] = {8.0f, -2.0f, -1.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, position);   // in the landscape's view of this pass
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);

  const AircraftPose pose = aircraftPose(T, bankDegrees);
  render::StereoCamera& camera = context.camera;
  camera.setPosition(0.0f, pose.cameraHeight, 2.4f);
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, pose.cameraHeight, 0.0f);
  camera.setFov(90.0f);
  camera.apply(eye);

  glTranslatef(0.0f, -1.2f, 0.0f);
  glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
  glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(pose.rollDegrees, 0.0f, 0.0f, 1.0f);
  glRotatef(pose.pitchDegrees, 1.0f, 0.0f, 0.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glScalef(3.0f, 3.0f, 3.0f);

  glCallList(mesh::aircraftList);

  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);

  if (trails) {
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, context.textureId("particle"));
    leftExhaust.draw();
    rightExhaust.draw();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }

  glPopMatrix();
}

}  // namespace scenes
