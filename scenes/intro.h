// Opening scene: the tunnel mesh spinning and sliding under a light at the viewer.
//
// drawIntro(context, eye, cycleBeats) is one eye pass: two copies of tunnelList one
// unit apart along the mesh's axis, spinning at 90 degrees per second and sliding one
// unit per cycle of cycleBeats beats (140 per minute), both taken from the absolute
// music time. Leaves texturing and blending off, the depth test on, lighting off with
// light 1 enabled, and the modelview matrix as on entry.
#pragma once

#include "render/stereo_camera.h"

namespace render {
class DemoContext;
}  // namespace render

namespace scenes {

void drawIntro(render::DemoContext& context, render::Eye eye, float cycleBeats);

}  // namespace scenes
