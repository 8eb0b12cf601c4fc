// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/flight.h"

void drawFlight(GLuint, float, DemoContext&, int, bool) {}
