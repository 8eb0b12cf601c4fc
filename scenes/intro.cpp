// The intro scene: two copies of the tunnel mesh under light 1.
#include "scenes/intro.h"

#include <GL/gl.h>

#include <cmath>

#include "mesh/mesh_list.h"
#include "render/demo_context.h"
#include "scenes/viewer_light.h"
#include "services/music_clock.h"
#include "services/tempo.h"

namespace scenes {

namespace {

struct IntroMotion {
  float spin;    // degrees about the mesh's axis
  float slide;   // 0 down towards -1 within each cycle
};

// Spin from the time itself, slide from the time within the cycle.
IntroMotion introMotion(float t, float cycleSeconds) {
  const double cycle = cycleSeconds;
  return IntroMotion{90.0f * t, static_cast<float>(-(std::fmod(static_cast<double>(t), cycle) / cycle))};
}

}  // namespace

void drawIntro(render::DemoContext& context, render::Eye eye, float cycleBeats) {
  const float t = static_cast<float>(services::musicTime());
  beginViewerLitPass();
  const float cycleSeconds = services::beatCycleSeconds(cycleBeats);

  render::StereoCamera& camera = context.camera;
  camera.setPosition(0.0f, 0.0f, 1.0f);
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, 0.0f, 0.0f);
  camera.setFov(90.0f);
  camera.apply(eye);

  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);

  const IntroMotion motion = introMotion(t, cycleSeconds);
  for (int i = 0; i < 2; ++i) {
    glPushMatrix();
    glRotatef(motion.spin, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, motion.slide, 0.0f);
    glTranslatef(0.0f, static_cast<float>(i), 0.0f);
    glCallList(mesh::tunnelList);
    glPopMatrix();
  }

  endViewerLitPass();
}

}  // namespace scenes
