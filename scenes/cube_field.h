// The field of fifty textured cubes that the greetings fly through, built at start-up.
#pragma once

#include <GL/gl.h>

#include "render/vec4.h"

constexpr int kCubeCount = 50;

extern GLuint cubeList;
extern Vec4 cubePositions[kCubeCount];
extern Vec4 cubeAxes[kCubeCount];

// Compiles cubeList and places the cubes, drawing from the shared random sequence.
void buildCubes();
