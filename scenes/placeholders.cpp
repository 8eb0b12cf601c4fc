// Scenes that are not built yet draw nothing. Each scene's own unit replaces its
// entry here when it lands.
#include "scenes/cube_field.h"
#include "scenes/finale.h"
#include "scenes/flight.h"
#include "scenes/greetings.h"
#include "scenes/intro.h"
#include "scenes/landscape.h"
#include "scenes/ring.h"
#include "scenes/tunnel.h"

void drawIntro(DemoContext&, int, float) {}

TunnelState& tunnelState() {
  static TunnelState state;
  return state;
}
void drawTunnel(float, int) {}

GLuint cubeList = 0;
Vec4 cubePositions[kCubeCount];
Vec4 cubeAxes[kCubeCount];
void buildCubes() {}

void readHeightmap() {}
float drawLandscape(GLuint, float, DemoContext&, int, float, bool) { return 0.0f; }

void drawFlight(GLuint, float, DemoContext&, int, bool) {}
void drawRing(DemoContext&, int, float) {}
void drawGreetings(float, DemoContext&, int) {}
void drawFinale(DemoContext&, int) {}
