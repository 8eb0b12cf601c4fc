// The cube display list and the cube placements.
#include "scenes/cube_field.h"

#include "services/random.h"

namespace scenes {

GLuint cubeList = 0;
render::Vec4 cubePositions[kCubeCount];
render::Vec4 cubeAxes[kCubeCount];

namespace {

// Single-precision scale factors from a 15-bit draw.
constexpr float kTwentyPerDraw = 20.0f / 32767.0f;
constexpr float kSixtyPerDraw = 60.0f / 32767.0f;
constexpr float kTwoPerDraw = 2.0f / 32767.0f;

// One cube corner: texture coordinate, then vertex.
inline void corner(float s, float t, float x, float y, float z) {
  glTexCoord2f(s, t);
  glVertex3f(x, y, z);
}

// Compiles the six textured faces as one quad batch.
void compileCube() {
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);   // front
  corner(0, 0, -1, -1, 1);
  corner(1, 0, 1, -1, 1);
  corner(1, 1, 1, 1, 1);
  corner(0, 1, -1, 1, 1);
  glNormal3f(0.0f, 0.0f, -1.0f);  // back
  corner(1, 0, -1, -1, -1);
  corner(1, 1, -1, 1, -1);
  corner(0, 1, 1, 1, -1);
  corner(0, 0, 1, -1, -1);
  glNormal3f(0.0f, 1.0f, 0.0f);   // top
  corner(0, 1, -1, 1, -1);
  corner(0, 0, -1, 1, 1);
  corner(1, 0, 1, 1, 1);
  corner(1, 1, 1, 1, -1);
  glNormal3f(0.0f, -1.0f, 0.0f);  // bottom
  corner(1, 1, -1, -1, -1);
  corner(0, 1, 1, -1, -1);
  corner(0, 0, 1, -1, 1);
  corner(1, 0, -1, -1, 1);
  glNormal3f(1.0f, 0.0f, 0.0f);   // right
  corner(1, 0, 1, -1, -1);
  corner(1, 1, 1, 1, -1);
  corner(0, 1, 1, 1, 1);
  corner(0, 0, 1, -1, 1);
  glNormal3f(-1.0f, 0.0f, 0.0f);  // left
  corner(0, 0, -1, -1, -1);
  corner(1, 0, -1, -1, 1);
  corner(1, 1, -1, 1, 1);
  corner(0, 1, -1, 1, -1);
  glEnd();
}

}  // namespace

// x from the second draw, y from the first, z from the third.
render::Vec4 cubePositionFromDraws(int32_t r1, int32_t r2, int32_t r3) {
  return render::Vec4{static_cast<float>(r2) * kTwentyPerDraw - 10.0f,
                      static_cast<float>(r1) * kTwentyPerDraw - 10.0f,
                      static_cast<float>(-r3) * kSixtyPerDraw, 1.0f};
}

// Pushes a coordinate near zero out to -1 or 1.
float keepOffAxis(float value) {
  if (value > -1.0f && value <= 0.0f) return -1.0f;
  if (value > 0.0f && value < 1.0f) return 1.0f;
  return value;
}

// x from the fifth draw, y from the fourth, z from the sixth.
render::Vec4 cubeAxisFromDraws(int32_t r4, int32_t r5, int32_t r6) {
  return render::Vec4{static_cast<float>(r5) * kTwoPerDraw - 1.0f,
                      static_cast<float>(r4) * kTwoPerDraw - 1.0f,
                      static_cast<float>(r6) * kTwoPerDraw - 1.0f, 1.0f};
}

// Compiles the cube and places all fifty, six draws per cube.
void buildCubes() {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  compileCube();
  glEndList();
  cubeList = list;

  for (int i = 0; i < kCubeCount; ++i) {
    const int32_t r1 = services::randomInt();
    const int32_t r2 = services::randomInt();
    const int32_t r3 = services::randomInt();
    const int32_t r4 = services::randomInt();
    const int32_t r5 = services::randomInt();
    const int32_t r6 = services::randomInt();
    render::Vec4 position = cubePositionFromDraws(r1, r2, r3);
    position.x = keepOffAxis(position.x);
    position.y = keepOffAxis(position.y);
    cubePositions[i] = position;
    cubeAxes[i] = cubeAxisFromDraws(r4, r5, r6);
  }
}

}  // namespace scenes
