#include "tools/capture/headless_gl.h"

#include <SDL.h>

#include <cstdlib>

namespace capture {

bool HeadlessGL::open() {
  // Always headless: the capture must not depend on a display being present.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot start SDL's offscreen video: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Zentrivo - OpenGL tavrelo", 0, 0, kFrameWidth,
                                        kFrameHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error_ = std::string("cannot make the offscreen surface: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
    error_ = std::string("cannot make a GL context: ") + SDL_GetError();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  window_ = window;
  context_ = context;
  return true;
}

void HeadlessGL::swap() {
  if (window_ != nullptr) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

HeadlessGL::~HeadlessGL() {
  if (context_ == nullptr) return;
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace capture
