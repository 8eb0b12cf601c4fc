// The field of fifty textured cubes that the greetings fly through, built at start-up.
//
// buildCubes() compiles cubeList (a textured cube from -1 to 1 on each axis, one
// normal per face) and places the cubes from six random draws each: a position in
// x, y -10..10 and z -60..0, kept at least 1 off the view axis, and an unnormalised
// rotation axis in -1..1 per component.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "render/vec4.h"

namespace scenes {

constexpr int kCubeCount = 50;

extern GLuint cubeList;
extern render::Vec4 cubePositions[kCubeCount];
extern render::Vec4 cubeAxes[kCubeCount];

// Compiles cubeList and places the cubes, drawing from the shared random sequence.
void buildCubes();

// ---- the placement rule buildCubes uses

// Position from three draws (0..32767), before keeping it off the axis.
render::Vec4 cubePositionFromDraws(int32_t r1, int32_t r2, int32_t r3);

// A coordinate in (-1, 1) moves out to -1 (from -1 < v <= 0) or 1 (from 0 < v < 1).
float keepOffAxis(float value);

// Rotation axis from three draws (0..32767).
render::Vec4 cubeAxisFromDraws(int32_t r4, int32_t r5, int32_t r6);

}  // namespace scenes
