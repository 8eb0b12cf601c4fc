// Eight rings on their paths along the view axis, lit at the viewer.
//
// drawRing(context, eye, cycleBeats) is one eye pass: copies of ringList 7 units
// apart along -z, each on its own small ellipse about the axis and turned 20 degrees
// more than the one before; the row turns at 90 degrees per second and advances 5
// units towards the viewer in every cycle of cycleBeats beats, then jumps back.
// Untextured; leaves texturing and blending off, the depth test on, lighting off
// with light 1 enabled, and the modelview matrix as on entry.
#pragma once

class DemoContext;

constexpr int kRingCount = 8;

void drawRing(DemoContext& context, int eye, float cycleBeats);

// Where ring k hangs at music time t, before the turn of the whole row.
struct RingPlacement {
  float angle;      // degrees about the view axis
  float offset[3];  // sideways swing and the advance along the axis
  float depth;      // -7 k
};

// Ring k's placement at music time t for a cycle of cycleSeconds.
RingPlacement ringPlacement(int k, float t, float cycleSeconds);
