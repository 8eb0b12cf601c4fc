// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/tunnel.h"

TunnelState& tunnelState() {
  static TunnelState state;
  return state;
}
void drawTunnel(float, int) {}
