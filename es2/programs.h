// The layer's shaders (GLSL ES 1.00): one program per combination of the fixed-function
// features a draw needs, compiled and linked on first use and kept for the context's life.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "es2/state.h"

namespace es2 {

// What a draw needs, as bits of a program's key.
enum Feature : unsigned {
  kTextured = 1,
  kLit = 2,
  kFogged = 4,
  kPoints = 8,
  kLineQuads = 16,
  kFeatureCount = 32
};

// Attribute slots, the same in every program (a wide line's corner has the other end of its
// segment in the normal's slot, its side and which end it is in the texture coordinate's).
enum Attribute : unsigned { kPosition, kColour, kNormal, kTexCoord };

struct Program {
  GLuint id = 0;
  GLint modelviewProjection = -1, modelview = -1, normalMatrix = -1, textureMatrix = -1;
  GLint sceneColour = -1, lightDiffuse = -1, lightPosition = -1;
  GLint fogColour = -1, fogDensity = -1;
  GLint pointSize = -1;
  GLint halfViewport = -1, halfWidth = -1, viewportCorner = -1;
  // The layer's change counts this program last took.
  uint32_t taken[kGroupCount];
};

// The program of `features`, made on first use; nullptr (with the reason in *error) when ES 2
// refuses the shaders.
Program* program(unsigned features, const char** error);
void forgetPrograms();

}  // namespace es2
