/*
 * Gives tests a hidden SDL window with a current GL context, and helpers that read back its
 * pixels, errors and integer state. The constructor goes from video subsystem to window to
 * context, and the destructor undoes this in reverse. The free functions act on whichever context
 * is current, so they need a live HeadlessGL.
 */
#include "tests/support/gl_context.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <algorithm>

#ifdef ZENTRIVO_TEST_ES2
#include "es2/layer.h"
#endif

namespace testing_support {

HeadlessGL::HeadlessGL(int width, int height) : width_(width), height_(height) {
  // The final 0 keeps a driver already set in the environment; SDL reads the variable during the
  // init below.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  }
#ifdef ZENTRIVO_TEST_ES2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
  // SDL applies these attributes when the window and context are created, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    // A throwing constructor never reaches the destructor, so the window is released here.
    SDL_DestroyWindow(window);
    throw std::runtime_error(std::string("GL context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(window, context);
  window_ = window;
  context_ = context;
#ifdef ZENTRIVO_TEST_ES2
  if (!es2::attach(context, SDL_GL_GetProcAddress)) {
    throw std::runtime_error(std::string("the ES 2 layer: ") + es2::lastError());
  }
#endif
  glViewport(0, 0, width, height);
}

HeadlessGL::~HeadlessGL() {
#ifdef ZENTRIVO_TEST_ES2
  es2::detach(context_);
#endif
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> readPixelsTopDown(int x, int y, int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
  // With GL's default alignment of 4, a row of 5 pixels (15 bytes) would take 16 and overrun the
  // tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 3;
  for (int r = 0; r < height; ++r) {
    // GL returns the bottom row first: with height 3, output row 0 comes from row 2.
    std::copy_n(bottomUp.data() + (height - 1 - r) * row, row, topDown.data() + r * row);
  }
  return topDown;
}

std::string glErrorText() {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return "";
  char text[32];
  std::snprintf(text, sizeof text, "GL error 0x%04x", error);
  // GL can hold several error flags; clearing them keeps old errors out of the next call's answer.
  while (glGetError() != GL_NO_ERROR) {
  }
  return text;
}

// Asks GL for the value.
GLint glInteger(GLenum which) {
  GLint value = 0;
  glGetIntegerv(which, &value);
  return value;
}

}  // namespace testing_support
