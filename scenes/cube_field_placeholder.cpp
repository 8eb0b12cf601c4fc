// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/cube_field.h"

GLuint cubeList = 0;
Vec4 cubePositions[kCubeCount];
Vec4 cubeAxes[kCubeCount];
void buildCubes() {}
