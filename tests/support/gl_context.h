// A real Mesa GL context for tests, with no window system: SDL's offscreen
// driver over EGL gives an 800 by 600 legacy (compatibility) context; built with
// ZENTRIVO_TEST_ES2 (tests/es2/), an OpenGL ES 2 context with the layer of es2/ attached.
#pragma once

#include <GL/gl.h>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Creates the context on construction and makes it current; destroys it after.
class HeadlessGL {
 public:
  HeadlessGL(int width = 800, int height = 600);
  ~HeadlessGL();
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  int width_;
  int height_;
};

// RGB pixels of a rectangle of the current read buffer, top row first.
std::vector<uint8_t> readPixelsTopDown(int x, int y, int width, int height);

// First GL error since the last call, as text ("" when none).
std::string glErrorText();

// One integer of GL state (glGetIntegerv of a single value).
GLint glInteger(GLenum which);

}  // namespace testing_support
