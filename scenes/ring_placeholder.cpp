// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/ring.h"

void drawRing(DemoContext&, int, float) {}
