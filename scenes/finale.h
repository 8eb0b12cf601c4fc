// The closing swarm of linked points.
//
// drawFinale(context, eye) is one eye pass, additive and without depth test: 180
// points on closed-form paths of T = music time + 15 (computeFinalePoints), each
// drawn as a blue halo and a white core, then wavering grey lines from the first ten
// points to every point within one unit of them (drawFinaleLinks, drawLink).
#pragma once

#include "render/stereo_camera.h"
#include "render/vec4.h"

namespace render {
class DemoContext;
}  // namespace render

namespace scenes {

constexpr int kFinalePointCount = 180;
constexpr int kFinaleLinkSources = 10;    // only the first ten points reach out
constexpr int kFinaleLinkVertices = 21;   // p, nineteen wavering steps, q

// Rewritten by every call; w stays 1.
extern render::Vec4 finalePoints[kFinalePointCount];
// T of the latest call; the links' wobble follows it (drawFinaleLinks).
extern float finaleTime;

void drawFinale(render::DemoContext& context, render::Eye eye);

// ---- the pieces drawFinale is made of

// Writes x, y, z of all 180 points for time T.
void computeFinalePoints(float T, render::Vec4 points[kFinalePointCount]);

// A line from each point to each of the first ten points closer than one unit
// (strictly), never to itself; brighter the closer they are; wavering with finaleTime.
void drawFinaleLinks(const render::Vec4 points[kFinalePointCount]);

// The sideways push of each of a link's nineteen intermediate vertices at one time:
// the same for every link, so a pass works it out once.
struct LinkWobble {
  double x[kFinaleLinkVertices - 2];
  double y[kFinaleLinkVertices - 2];
};

// The wobble of time T.
LinkWobble linkWobbleAt(float T);

// One link from p to q in grey 1 - squaredDistance.
void drawLink(render::Vec4 p, render::Vec4 q, float squaredDistance, const LinkWobble& wobble);

// The strip drawLink draws: p, nineteen steps from 0 to 0.9 of the way to q pushed
// sideways by the wobble, and q.
void linkVertices(render::Vec4 p, render::Vec4 q, const LinkWobble& wobble,
                  render::Vec4 out[kFinaleLinkVertices]);

}  // namespace scenes
