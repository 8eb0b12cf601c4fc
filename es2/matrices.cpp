// The three matrix stacks and the GLU matrices, in single precision as Mesa keeps them
// (GLU works in double and hands its matrix over as floats), and the matrices the shaders
// take: modelview-projection, modelview, the normal matrix (the inverse transpose of the
// modelview's 3 by 3, not normalised: scaled geometry lights dimmer, as in GL 1.1) and the
// texture matrix.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "es2/state.h"

namespace es2 {

Matrix identity() {
  Matrix i = {};
  i.m[0] = i.m[5] = i.m[10] = i.m[15] = 1.0f;
  return i;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix p;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      p.m[col * 4 + row] = a.m[0 * 4 + row] * b.m[col * 4 + 0] + a.m[1 * 4 + row] * b.m[col * 4 + 1] +
                           a.m[2 * 4 + row] * b.m[col * 4 + 2] + a.m[3 * 4 + row] * b.m[col * 4 + 3];
    }
  }
  return p;
}

void transformPoint(const Matrix& m, const float in[4], float out[4]) {
  for (int row = 0; row < 4; ++row) {
    out[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
  }
}

MatrixStack& currentStack() {
  switch (layer.fixed.matrixMode) {
    case GL_PROJECTION: return layer.projection;
    case GL_TEXTURE: return layer.texture;
    default: return layer.modelview;
  }
}

namespace {
// The current matrix times m. Mesa draws what it holds at any such call, whatever m is.
void multiplyCurrent(const Matrix& m) {
  flushBatches();
  Matrix& c = currentStack().current();
  c = multiply(c, m);
  ++layer.changes[kTransform];
}

Transform cached;
uint32_t cachedAt = ~0u;
}  // namespace

const Transform& transform() {
  if (cachedAt == layer.changes[kTransform]) return cached;
  cachedAt = layer.changes[kTransform];
  const Matrix& mv = layer.modelview.current();
  cached.modelview = mv;
  cached.modelviewProjection = multiply(layer.projection.current(), mv);
  cached.texture = layer.texture.current();
  // Inverse of the upper 3 by 3, by cofactors; its transpose is the normal matrix.
  const float* m = mv.m;
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
              k = m[10];
  const float c00 = e * k - f * h, c01 = f * g - d * k, c02 = d * h - e * g;
  const float det = a * c00 + b * c01 + c * c02;
  const float s = det != 0.0f ? 1.0f / det : 0.0f;
  // inverse[r][c] (row r, column c), stored transposed in column order: normal[col*3+row]
  // = inverse[col][row].
  const float inv[3][3] = {
      {c00 * s, (c * h - b * k) * s, (b * f - c * e) * s},
      {c01 * s, (a * k - c * g) * s, (c * d - a * f) * s},
      {c02 * s, (b * g - a * h) * s, (a * e - b * d) * s},
  };
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) cached.normalMatrix[col * 3 + row] = inv[col][row];
  }
  return cached;
}

}  // namespace es2

using es2::layer;

extern "C" {

void glMatrixMode(GLenum mode) { layer.fixed.matrixMode = mode; }

void glLoadIdentity() {
  es2::flushBatches();
  es2::currentStack().current() = es2::identity();
  ++layer.changes[es2::kTransform];
}

void glPushMatrix() {
  es2::MatrixStack& s = es2::currentStack();
  if (s.top + 1 >= es2::kStackDepth) return;  // GL_STACK_OVERFLOW in GL: left unchanged
  s.entries[s.top + 1] = s.entries[s.top];
  ++s.top;
}

void glPopMatrix() {
  es2::MatrixStack& s = es2::currentStack();
  if (s.top == 0) return;  // GL_STACK_UNDERFLOW in GL: left unchanged
  // Mesa goes on with what it holds when the matrix popped is the one it replaces.
  if (std::memcmp(&s.entries[s.top - 1], &s.entries[s.top], sizeof(es2::Matrix)) != 0) es2::flushBatches();
  --s.top;
  ++layer.changes[es2::kTransform];
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  es2::flushBatches();
  float* m = es2::currentStack().current().m;
  for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
  ++layer.changes[es2::kTransform];
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  es2::flushBatches();
  float* m = es2::currentStack().current().m;
  for (int row = 0; row < 4; ++row) {
    m[row] *= x;
    m[4 + row] *= y;
    m[8 + row] *= z;
  }
  ++layer.changes[es2::kTransform];
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length == 0.0f) return;
  x /= length;
  y /= length;
  z /= length;
  const float s = static_cast<float>(std::sin(angle * M_PI / 180.0));
  const float c = static_cast<float>(std::cos(angle * M_PI / 180.0));
  const float t = 1.0f - c;
  es2::Matrix r = es2::identity();
  r.m[0] = t * x * x + c;
  r.m[1] = t * x * y + z * s;
  r.m[2] = t * x * z - y * s;
  r.m[4] = t * x * y - z * s;
  r.m[5] = t * y * y + c;
  r.m[6] = t * y * z + x * s;
  r.m[8] = t * x * z + y * s;
  r.m[9] = t * y * z - x * s;
  r.m[10] = t * z * z + c;
  es2::multiplyCurrent(r);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  const double radians = fovy / 2.0 * M_PI / 180.0;
  const double depth = zFar - zNear;
  const double sine = std::sin(radians);
  if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return;
  const double cotangent = std::cos(radians) / sine;
  es2::Matrix p = {};
  p.m[0] = static_cast<float>(cotangent / aspect);
  p.m[5] = static_cast<float>(cotangent);
  p.m[10] = static_cast<float>(-(zFar + zNear) / depth);
  p.m[11] = -1.0f;
  p.m[14] = static_cast<float>(-2.0 * zNear * zFar / depth);
  es2::multiplyCurrent(p);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
  auto normalise = [](float v[3]) {
    const float r = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    if (r == 0.0f) return;
    for (int i = 0; i < 3; ++i) v[i] /= r;
  };
  auto cross = [](const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  float forward[3] = {static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                      static_cast<float>(centreZ - eyeZ)};
  float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
  float side[3];
  normalise(forward);
  cross(forward, up, side);
  normalise(side);
  cross(side, forward, up);
  es2::Matrix m = es2::identity();
  for (int i = 0; i < 3; ++i) {
    m.m[i * 4 + 0] = side[i];
    m.m[i * 4 + 1] = up[i];
    m.m[i * 4 + 2] = -forward[i];
  }
  es2::multiplyCurrent(m);
  glTranslatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

}  // extern "C"
