// The tunnel: a textured cylinder whose wall cells ignite by a spreading rule and
// scroll towards the viewer.
//
// drawTunnel(localTime, eye) is one eye pass. It measures the scene time elapsed
// since its previous call, so the second eye pass of a frame (same time) changes
// nothing. Each call first steps the state it carries (stepTunnel): ages and ignites
// the cells (advanceTunnelCells), moves the wall by a fraction of a ring and scrolls
// whole rings (scrollTunnel); then it draws the wall textured by cell age and an
// additive blink over freshly lit cells. A replay that wants the state without the
// pixels calls stepTunnel alone.
#pragma once

#include "render/stereo_camera.h"

namespace scenes {

// Kept for the whole process; start-up does not reset it.
struct TunnelState {
  float previousTime = 0.0f;   // scene time of the previous call
  float phase = 0.0f;          // ring spacings moved since the last scroll
  float scrollCount = 0.0f;    // whole-ring scrolls so far
};

TunnelState& tunnelState();

// One eye pass; localTime is the music time since the scene began.
void drawTunnel(float localTime, render::Eye eye);

// ---- the steps drawTunnel is made of

// The state part of one eye pass: the scene clock, the cells and the scroll. Returns
// the scene time, 0.8 x localTime, which places the camera and turns the wall.
float stepTunnel(float localTime);

// Ages lit cells by dt and ignites dark ones, in place: rows 31 down to 0, columns
// 0 up to 127, one random draw per dark cell.
void advanceTunnelCells(float dt);

// Moves the wall by 4.5 dt ring spacings; past one spacing, every row moves one
// ring nearer and row 31 enters dark. At most one ring per call.
void scrollTunnel(TunnelState& state, float dt);

// Grey level of a cell's blink quad; false when the cell shows no blink.
bool blinkGrey(float age, float& grey);

}  // namespace scenes
