// Eight rings on their paths along the view axis, lit at the viewer.
//
// drawRing(context, eye, cycleBeats) is one eye pass: copies of ringList 7 units
// apart along -z, each on its own small ellipse about the axis and turned 20 degrees
// more than the one before; the row turns at 90 degrees per second and advances 5
// units towards the viewer in every cycle of cycleBeats beats, then jumps back.
// Untextured; leaves texturing and blending off, the depth test on, lighting off
// with light 1 enabled, and the modelview matrix as on entry.
#pragma once

#include "render/stereo_camera.h"

namespace render {
class DemoContext;
}  // namespace render

namespace scenes {

constexpr int kRingCount = 8;

void drawRing(render::DemoContext& context, render::Eye eye, float cycleBeats);

}  // namespace scenes
