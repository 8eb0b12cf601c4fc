// Starting the video layer, the program instance and the tick count.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/sdl/internal.h"
#include "platform/window.h"

namespace platform {
namespace {
bool videoStarted = false;
// Stands for the program instance classes are registered with.
char instanceTag;

// Drivers that draw nowhere: used only when SDL_VIDEODRIVER asks for them.
bool isHeadlessDriver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
         std::strcmp(name, "evdev") == 0;
}

// Asks SDL for the framebuffer every window of the program gets: RGBA, double-buffered,
// at least 16 depth bits, a legacy context where OpenGL 1.1 works (in the ES 2 build an
// OpenGL ES 2 context, over EGL on every driver, for the layer in es2/). The one place it is
// set: SDL picks a window's framebuffer (a GLX visual, an EGL config) when the window is
// made, before any pixel format is chosen, and makes its contexts from the same attributes.
void setGLAttributes() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef ZENTRIVO_GL_ES2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
}
}  // namespace

bool startVideo() {
  if (videoStarted) return true;
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#ifdef ZENTRIVO_GL_ES2
  // EGL on X11 too, where SDL would take GLX's ES profile.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#endif
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && asked[0] != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      detail::setError(std::string("video driver \"") + asked + "\": " + SDL_GetError());
      return false;
    }
  } else {
    std::string reasons;
    bool started = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (isHeadlessDriver(name)) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        started = true;
      } else {
        reasons += std::string(reasons.empty() ? "" : "; ") + name + ": " + SDL_GetError();
      }
    }
    if (!started) {
      detail::setError(reasons.empty() ? "no display driver" : reasons);
      return false;
    }
  }
  setGLAttributes();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // X's focus events (fullscreen_focus.cpp)
  std::atexit(restoreDesktop);
  videoStarted = true;
  return true;
}

// A box needs the display the demo opened; headless drivers (the tests', the capture's)
// show none.
bool detail::boxesOnDisplay() {
  const char* driver = videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver != nullptr && !isHeadlessDriver(driver);
}

uint32_t tickCount() { return SDL_GetTicks(); }

void* programInstance() { return &instanceTag; }

}  // namespace platform
