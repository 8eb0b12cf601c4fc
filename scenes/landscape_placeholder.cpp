// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/landscape.h"

void readHeightmap() {}
float drawLandscape(GLuint, float, DemoContext&, int, float, bool) { return 0.0f; }
