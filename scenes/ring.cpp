// The ring scene: eight copies of the ring mesh under light 1.
#include "scenes/ring.h"

#include <GL/gl.h>

#include <cmath>

#include "mesh/mesh_list.h"
#include "render/demo_context.h"
#include "scenes/viewer_light.h"
#include "services/music_clock.h"
#include "services/tempo.h"

namespace scenes {

namespace {

// Where ring k hangs at music time t, before the turn of the whole row.
struct RingPlacement {
  float angle;      // degrees about the view axis
  float offset[3];  // sideways swing and the advance along the axis
  float depth;      // -7 k
};

// Spin and advance from the absolute time; each ring swings with its own phase.
RingPlacement ringPlacement(int k, float t, float cycleSeconds) {
  const double cycle = cycleSeconds;
  const float spin = 90.0f * t;
  const float advance = static_cast<float>((std::fmod(static_cast<double>(t), cycle) / cycle) * 5.0);
  const double td = t;
  RingPlacement placement;
  placement.angle = 20.0f * static_cast<float>(k) + spin;
  placement.offset[0] = static_cast<float>(1.25 * std::cos(td + 2.25 * k));
  placement.offset[1] = static_cast<float>(1.25 * std::sin(td + k));
  placement.offset[2] = advance;
  placement.depth = -7.0f * static_cast<float>(k);
  return placement;
}

}  // namespace

void drawRing(render::DemoContext& context, render::Eye eye, float cycleBeats) {
  const float t = static_cast<float>(services::musicTime());
  beginViewerLitPass();
  const float cycleSeconds = services::beatCycleSeconds(cycleBeats);

  render::StereoCamera& camera = context.camera;
  camera.setPosition(0.0f, 0.0f, -2.0f);
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, 0.0f, -3.0f);
  camera.setFov(90.0f);
  camera.apply(eye);

  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);

  for (int k = 0; k < kRingCount; ++k) {
    const RingPlacement placement = ringPlacement(k, t, cycleSeconds);
    glPushMatrix();
    glRotatef(placement.angle, 0.0f, 0.0f, 1.0f);
    glTranslatef(placement.offset[0], placement.offset[1], placement.offset[2]);
    glTranslatef(0.0f, 0.0f, placement.depth);
    glCallList(mesh::ringList);
    glPopMatrix();
  }

  endViewerLitPass();
}

}  // namespace scenes
