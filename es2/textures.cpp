// Textures and pixels: GL 1.1's component counts as ES 2's formats, gluBuild2DMipmaps as
// a chain of 2 by 2 box-filtered levels made here, and glReadPixels in the orders the piece
// reads (RGBA as ES 2 gives it, BGRA and RGB converted in place or through a scratch copy
// that is kept).
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

#include "es2/calls.h"
#include "es2/state.h"

namespace es2 {
namespace {

// GLU's status for sizes the layer does not rescale.
constexpr GLint kGluInvalidValue = 100901;
std::vector<uint8_t> readScratch;

size_t rowBytes(int width, int components, int alignment) {
  const size_t bytes = static_cast<size_t>(width) * components;
  return (bytes + alignment - 1) / alignment * alignment;
}

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace
}  // namespace es2

using es2::gl;
using es2::layer;

extern "C" {

void glGenTextures(GLsizei n, GLuint* textures) { gl.GenTextures(n, textures); }

void glBindTexture(GLenum target, GLuint texture) {
  if (texture == layer.fixed.texture) return;
  es2::flushBatches();
  layer.fixed.texture = texture;
  gl.BindTexture(target, texture);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
  es2::flushBatches();
  gl.TexParameteri(target, name, value);
}

// ES 2 takes the format itself as the internal format (GL 1.1's 3 and 4 components, RGB and
// RGBA, are the same thing for the piece's pictures).
void glTexImage2D(GLenum target, GLint level, GLint, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  es2::flushBatches();
  gl.TexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type, pixels);
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                         GLsizei width, GLsizei height) {
  es2::flushBatches();
  gl.CopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}

void glPixelStorei(GLenum name, GLint value) {
  if (name == GL_UNPACK_ALIGNMENT) layer.unpackAlignment = value;
  if (name == GL_PACK_ALIGNMENT) layer.packAlignment = value;
  gl.PixelStorei(name, value);
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels) {
  es2::flushBatches();
  if (format == GL_RGBA || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) {
    gl.ReadPixels(x, y, width, height, format, type, pixels);
    return;
  }
  auto* out = static_cast<uint8_t*>(pixels);
  const size_t count = static_cast<size_t>(width) * height;
  if (format == 0x80E1) {  // GL_BGRA: as RGBA, red and blue exchanged in place
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (size_t i = 0; i < count; ++i) std::swap(out[4 * i], out[4 * i + 2]);
    return;
  }
  if (format != GL_RGB) {
    gl.ReadPixels(x, y, width, height, format, type, pixels);
    return;
  }
  if (es2::readScratch.size() < count * 4) es2::readScratch.resize(count * 4);
  gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, es2::readScratch.data());
  const size_t stride = es2::rowBytes(width, 3, layer.packAlignment);
  for (int r = 0; r < height; ++r) {
    const uint8_t* from = es2::readScratch.data() + static_cast<size_t>(r) * width * 4;
    uint8_t* to = out + r * stride;
    for (int c = 0; c < width; ++c) {
      to[3 * c] = from[4 * c];
      to[3 * c + 1] = from[4 * c + 1];
      to[3 * c + 2] = from[4 * c + 2];
    }
  }
}

// Level 0 as given, then each level the 2 by 2 average of the one before (rounded to
// nearest), down to 1 by 1. Sides must be powers of two (the piece rescales its pictures
// before), and the pixels bytes of RGB or RGBA.
GLint gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format,
                        GLenum type, const void* data) {
  const int n = format == GL_RGBA ? 4 : 3;
  if (!es2::powerOfTwo(width) || !es2::powerOfTwo(height) || type != GL_UNSIGNED_BYTE ||
      (format != GL_RGB && format != GL_RGBA) || components != n) {
    return es2::kGluInvalidValue;
  }
  es2::flushBatches();
  gl.TexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, format, type, data);
  // The levels below are made packed, and uploaded so.
  const size_t inStride = es2::rowBytes(width, n, layer.unpackAlignment);
  std::vector<uint8_t> level(static_cast<const uint8_t*>(data),
                             static_cast<const uint8_t*>(data) + inStride * height);
  size_t stride = inStride;
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int l = 1; width > 1 || height > 1; ++l) {
    const int w = width > 1 ? width / 2 : 1;
    const int h = height > 1 ? height / 2 : 1;
    std::vector<uint8_t> next(static_cast<size_t>(w) * h * n);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        const int r0 = height > 1 ? 2 * r : r, r1 = height > 1 ? 2 * r + 1 : r;
        const int c0 = width > 1 ? 2 * c : c, c1 = width > 1 ? 2 * c + 1 : c;
        for (int k = 0; k < n; ++k) {
          const unsigned sum = level[r0 * stride + c0 * n + k] + level[r0 * stride + c1 * n + k] +
                               level[r1 * stride + c0 * n + k] + level[r1 * stride + c1 * n + k];
          next[(static_cast<size_t>(r) * w + c) * n + k] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    gl.TexImage2D(target, l, static_cast<GLint>(format), w, h, 0, format, type, next.data());
    level.swap(next);
    stride = static_cast<size_t>(w) * n;
    width = w;
    height = h;
  }
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, layer.unpackAlignment);
  return 0;
}

}  // extern "C"
