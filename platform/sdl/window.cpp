// The SDL backend's windows, drawables, pixel formats and GL contexts (the front,
// platform/window.cpp, keeps the classes, the counts and the seams).
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fixed_framebuffer.h"
#include "platform/message_queue.h"
#include "platform/sdl/internal.h"
#include "platform/window.h"
#ifdef ZENTRIVO_GL_ES2
#include "es2/layer.h"
#endif

namespace platform {

namespace {
IconPicture programIcon;  // the picture every new window shows; none until the program gives one

void showProgramIcon(SDL_Window* window) {
  if (programIcon.rgba == nullptr || programIcon.size <= 0) return;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(programIcon.rgba), programIcon.size, programIcon.size, 32, 4 * programIcon.size,
      SDL_PIXELFORMAT_RGBA32);
  if (picture == nullptr) return;
  SDL_SetWindowIcon(window, picture);
  SDL_FreeSurface(picture);
}
}  // namespace

namespace detail {
std::vector<Window*>& windows() {
  // Never destroyed: the exit hook still walks it after static destructors have run.
  static auto* alive = new std::vector<Window*>;
  return *alive;
}

Window* windowForSdlId(uint32_t id) {
  for (Window* w : windows()) {
    if (w->sdlId == id) return w;
  }
  return windows().empty() ? nullptr : windows().front();
}

void updateScreenSaver() {
  bool refused = std::any_of(windows().begin(), windows().end(),
                             [](const Window* w) { return w->refusesScreenSaver; });
  if (refused) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}
}  // namespace detail

// ---- classes: SDL has none of its own --------------------------------------------------

bool native::registerClass(const WindowClass&, uintptr_t& nativeClass) {
  nativeClass = 0;
  return true;
}

bool native::unregisterClass(const char*, void*) { return true; }

// ---- windows ---------------------------------------------------------------------------

void adjustWindowRect(int&, int&, uint32_t, uint32_t) {}

Window* native::createWindow(const WindowCreation& creation, WindowProcedure procedure) {
  const bool popup = (creation.style & kStylePopup) != 0;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  flags |= popup ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
  if (creation.exStyle & kExStyleTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* sdl = SDL_CreateWindow(creation.title, 0, 0, creation.width, creation.height, flags);
  if (sdl == nullptr) {
    detail::setError(std::string("SDL_CreateWindow: ") + SDL_GetError());
    return nullptr;
  }
  showProgramIcon(sdl);
  auto* window = new Window;
  window->sdl = sdl;
  window->sdlId = SDL_GetWindowID(sdl);
  window->procedure = procedure;
  window->title = creation.title;
  window->refusesScreenSaver = true;
  window->fullscreen = popup && displayModeSwitched();
  detail::windows().push_back(window);
  detail::countWindow(+1);
  window->procedure(window, kMessageCreate, 0, reinterpret_cast<intptr_t>(creation.createParam));
  // The window refuses the screen saver unless its procedure leaves these to the default.
  window->procedure(window, kMessageSysCommand, kSysCommandScreenSave, 0);
  window->procedure(window, kMessageSysCommand, kSysCommandMonitorPower, 0);
  detail::updateScreenSaver();
  return window;
}

void native::destroyWindow(Window* window) {
  auto& alive = detail::windows();
  auto it = std::find(alive.begin(), alive.end(), window);
  if (it == alive.end()) return;
  alive.erase(it);
  detail::windowGone(window);
  detail::countWindow(-1);
  detail::dropMessagesFor(window);
  if (window->fullscreen) SDL_SetWindowFullscreen(window->sdl, 0);
  SDL_DestroyWindow(window->sdl);
  delete window;
  detail::updateScreenSaver();
}

bool native::showWindow(Window* window, bool switchRefused) {
  SDL_ShowWindow(window->sdl);
  bool switched = true;
  if (window->fullscreen) {
    // The display's mode changes only now, with the window that runs in it.
    if (switchRefused) {
      switched = false;
    } else if (SDL_SetWindowDisplayMode(window->sdl, detail::chosenDisplayMode()) != 0 ||
               SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
      detail::setError(std::string("fullscreen switch: ") + SDL_GetError());
      switched = false;
    }
  }
  if (!switched) {
    // A plain window after all: framed, resizable, not on top, no mode in force.
    window->fullscreen = false;
    detail::forgetDisplayMode();
    SDL_SetWindowBordered(window->sdl, SDL_TRUE);
    SDL_SetWindowResizable(window->sdl, SDL_TRUE);
    SDL_SetWindowAlwaysOnTop(window->sdl, SDL_FALSE);
  }
  int width = 0;
  int height = 0;
  clientSize(window, width, height);
  postMessage(window, kMessageSize, kSizeRestored, makeSizeParam(width, height));
  return switched;
}

void setUserData(Window* window, void* data) { window->userData = data; }
void* userData(Window* window) { return window->userData; }

void clientSize(Window* window, int& width, int& height) {
  SDL_GL_GetDrawableSize(window->sdl, &width, &height);
}

const char* windowTitle(Window* window) { return window->title.c_str(); }

void* nativeWindow(Window* window) { return window->sdl; }

void setProgramIcon(const IconPicture& picture) { programIcon = picture; }

// ---- drawables and GL ------------------------------------------------------------------------

// One drawable per window, held as often as it was taken.
Drawable* native::getDrawable(Window* window) { return detail::takeDrawable<Drawable>(window); }

bool native::releaseDrawable(Window* window, Drawable* drawable) {
  return detail::giveBackDrawable(window, drawable);
}

// Every window has the framebuffer startVideo asked for (video.cpp): SDL picks it when the
// window is made, before any format is chosen. The request only has to be one it meets.
int native::choosePixelFormat(Drawable*, const PixelFormat& request) {
  return detail::fixedFormatFor(request);
}

bool native::setPixelFormat(Drawable* drawable, int format, const PixelFormat&) {
  return detail::setFixedFormat(drawable, format);
}

GLContext* native::createContext(Drawable* drawable) {
  if (drawable == nullptr || drawable->format == 0) {
    detail::setError("GL context asked for a drawable with no pixel format");
    return nullptr;
  }
  SDL_GLContext sdl = SDL_GL_CreateContext(drawable->window->sdl);
  if (sdl == nullptr) {
    detail::setError(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
    return nullptr;
  }
  // SDL makes a new context current; the caller decides with makeCurrent.
  SDL_GL_MakeCurrent(drawable->window->sdl, nullptr);
  return new GLContext{sdl, drawable->window};
}

bool native::makeCurrent(Drawable* drawable, GLContext* context) {
  if (drawable == nullptr) return false;
  if (SDL_GL_MakeCurrent(drawable->window->sdl, context ? context->sdl : nullptr) != 0) return false;
#ifdef ZENTRIVO_GL_ES2
  // The fixed-function layer takes each new context once it is current.
  if (context != nullptr && !es2::attach(context, SDL_GL_GetProcAddress)) {
    detail::setError(std::string("the OpenGL ES 2 layer: ") + es2::lastError());
    SDL_GL_MakeCurrent(drawable->window->sdl, nullptr);
    return false;
  }
#endif
  return true;
}

bool native::deleteContext(GLContext* context) {
#ifdef ZENTRIVO_GL_ES2
  es2::detach(context);
#endif
  if (SDL_GL_GetCurrentContext() == context->sdl) {
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
  }
  SDL_GL_DeleteContext(context->sdl);
  delete context;
  return true;
}

bool glContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

bool swapBuffers(Drawable* drawable) {
  if (drawable == nullptr) return false;
#ifdef ZENTRIVO_GL_ES2
  es2::drawHeld();
#endif
  SDL_GL_SwapWindow(drawable->window->sdl);
  return true;
}

bool setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace platform
