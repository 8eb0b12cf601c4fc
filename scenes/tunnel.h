// The tunnel: a textured cylinder whose wall cells ignite by a spreading rule and
// scroll towards the viewer.
#pragma once

// Kept for the whole process; start-up does not reset it.
struct TunnelState {
  float previousTime = 0.0f;
  float phase = 0.0f;
  float scrollCount = 0.0f;
};

TunnelState& tunnelState();

void drawTunnel(float localTime, int eye);
