// The finale scene: the point swarm, its halo and core, and the links.
#include "scenes/finale.h"

#include <GL/gl.h>

#include <cmath>

#include "render/demo_context.h"
#include "services/music_clock.h"

namespace scenes {

render::Vec4 finalePoints[kFinalePointCount];
float finaleTime = 0.0f;

namespace {

// The parts of each point's path that depend only on its index.
struct PointCentre {
  double sinI, cosI, zI;   // sin i, cos i, 0.8 sin 2i
};

const PointCentre* pointCentres() {
  static PointCentre centres[kFinalePointCount];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < kFinalePointCount; ++i) {
      const double di = i;
      centres[i] = PointCentre{std::sin(di), std::cos(di), 0.8 * std::sin(2.0 * di)};
    }
    ready = true;
  }
  return centres;
}

}  // namespace

// Each point circles at its own rate around its own centre.
void computeFinalePoints(float T, render::Vec4 points[kFinalePointCount]) {
  const double time = T;
  const PointCentre* centres = pointCentres();
  for (int i = 0; i < kFinalePointCount; ++i) {
    const double di = i;
    const double a = (di * (1.0 / 180.0) + 0.5) * time + 1.0;
    const double b = (di * (1.0 / 360.0) + 0.4) * time + 1.0;
    points[i].x = static_cast<float>(std::sin(a) + centres[i].sinI);
    points[i].y = static_cast<float>(std::cos(a) + centres[i].cosI);
    points[i].z = static_cast<float>(std::sin(b) + centres[i].zI - 0.5);
  }
}

// The wobble steps by whole radians along the strip.
LinkWobble linkWobbleAt(float T) {
  LinkWobble wobble;
  for (int i = 0; i < kFinaleLinkVertices - 2; ++i) {
    wobble.x[i] = 0.05f * std::sin(static_cast<double>(T + static_cast<float>(i / 2)));
    wobble.y[i] = 0.05f * std::cos(static_cast<double>(T - static_cast<float>(i / 3)));
  }
  return wobble;
}

// The strip's vertices: even steps from p towards q, each pushed by its wobble.
void linkVertices(render::Vec4 p, render::Vec4 q, const LinkWobble& wobble,
                  render::Vec4 out[kFinaleLinkVertices]) {
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  const float dz = q.z - p.z;
  out[0] = render::Vec4{p.x, p.y, p.z, 1.0f};
  for (int i = 0; i < kFinaleLinkVertices - 2; ++i) {
    const float step = 0.05f * static_cast<float>(i);
    out[i + 1] =
        render::Vec4{static_cast<float>(p.x + step * dx + wobble.x[i]),
                     static_cast<float>(p.y + step * dy + wobble.y[i]), p.z + step * dz, 1.0f};
  }
  out[kFinaleLinkVertices - 1] = render::Vec4{q.x, q.y, q.z, 1.0f};
}

// One grey line strip from p to q.
void drawLink(render::Vec4 p, render::Vec4 q, float squaredDistance, const LinkWobble& wobble) {
  const float g = 1.0f - squaredDistance;
  glColor3f(g, g, g);
  render::Vec4 strip[kFinaleLinkVertices];
  linkVertices(p, q, wobble, strip);
  glBegin(GL_LINE_STRIP);
  for (const render::Vec4& v : strip) glVertex3f(v.x, v.y, v.z);
  glEnd();
}

// Every point against the first ten; pairs among those ten are drawn from both ends.
// One wobble serves every link of the pass.
void drawFinaleLinks(const render::Vec4 points[kFinalePointCount]) {
  const LinkWobble wobble = linkWobbleAt(finaleTime);
  for (int j = 0; j < kFinalePointCount; ++j) {
    const render::Vec4& pj = points[j];
    for (int k = 0; k < kFinaleLinkSources; ++k) {
      if (k == j) continue;
      const render::Vec4& pk = points[k];
      const double dx = pk.x - pj.x;
      const double dy = pk.y - pj.y;
      const double dz = pk.z - pj.z;
      const double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 < 1.0) drawLink(pj, pk, static_cast<float>(d2), wobble);
    }
  }
}

// Emits all points as one point batch.
static void drawPoints(const render::Vec4 points[kFinalePointCount]) {
  glBegin(GL_POINTS);
  for (int i = 0; i < kFinalePointCount; ++i) glVertex3f(points[i].x, points[i].y, points[i].z);
  glEnd();
}

void drawFinale(render::DemoContext& context, render::Eye eye) {
  finaleTime = static_cast<float>(services::musicTime() + 15.0);
  computeFinalePoints(finaleTime, finalePoints);

  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_LINE_SMOOTH);
  glPushMatrix();
  glColor3f(1.0f, 1.0f, 1.0f);

  render::StereoCamera& camera = context.camera;
  camera.setPosition(0.0f, 0.0f, 1.0f);
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, 0.0f, -2.0f);
  camera.setFov(90.0f);
  camera.apply(eye);

  glPointSize(3.0f);
  glColor3f(0.5f, 0.5f, 1.0f);
  drawPoints(finalePoints);
  glPointSize(1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  drawPoints(finalePoints);

  drawFinaleLinks(finalePoints);
  glPopMatrix();
}

}  // namespace scenes
