// Four 32-bit floats, passed by value: positions and directions carry w = 1,
// colours are r, g, b, a.
#pragma once

namespace render {

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

}  // namespace render
