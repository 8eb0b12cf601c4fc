// Window classes, windows, drawables, pixel formats and GL contexts over SDL2.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/internal.h"
#include "platform/window.h"

namespace platform {
namespace {

struct ClassRecord {
  std::string name;
  WindowProcedure procedure = nullptr;
  void* instance = nullptr;
};

std::vector<ClassRecord> classes;
int drawablesAlive = 0;
int contextsAlive = 0;

const ClassRecord* findClass(const char* name) {
  for (const ClassRecord& c : classes) {
    if (name != nullptr && c.name == name) return &c;
  }
  return nullptr;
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

// ---- classes ---------------------------------------------------------------------------

bool registerClass(const WindowClass& windowClass) {
  if (detail::stepFails(testing::Step::RegisterClass)) {
    detail::setError("class registration refused (test hook)");
    return false;
  }
  if (windowClass.name == nullptr || windowClass.procedure == nullptr ||
      findClass(windowClass.name) != nullptr) {
    detail::setError("class missing its name or procedure, or already registered");
    return false;
  }
  classes.push_back({windowClass.name, windowClass.procedure, windowClass.instance});
  return true;
}

bool unregisterClass(const char* name, void* instance) {
  auto it = std::find_if(classes.begin(), classes.end(), [&](const ClassRecord& c) {
    return name != nullptr && c.name == name && c.instance == instance;
  });
  if (it == classes.end()) return false;
  classes.erase(it);
  return true;
}

// ---- windows ---------------------------------------------------------------------------

void adjustWindowRect(int&, int&, uint32_t, uint32_t) {}

Window* createWindow(const WindowCreation& creation) {
  const ClassRecord* windowClass = findClass(creation.className);
  if (windowClass == nullptr) {
    detail::setError("no window class of that name");
    return nullptr;
  }
  if (detail::stepFails(testing::Step::CreateWindow)) {
    detail::setError("window creation refused (test hook)");
    return nullptr;
  }
  const bool popup = (creation.style & kStylePopup) != 0;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  flags |= popup ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
  if (creation.exStyle & kExStyleTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* sdl = SDL_CreateWindow(creation.title, 0, 0, creation.width, creation.height, flags);
  if (sdl == nullptr) {
    detail::setError(std::string("SDL_CreateWindow: ") + SDL_GetError());
    return nullptr;
  }
  auto* window = new Window;
  window->sdl = sdl;
  window->sdlId = SDL_GetWindowID(sdl);
  window->procedure = windowClass->procedure;
  window->title = creation.title;
  window->refusesScreenSaver = true;
  window->fullscreen = popup && detail::switchedMode() != nullptr;
  detail::windows().push_back(window);
  window->procedure(window, kMessageCreate, 0, reinterpret_cast<intptr_t>(creation.createParam));
  // The window refuses the screen saver unless its procedure leaves these to the default.
  window->procedure(window, kMessageSysCommand, kSysCommandScreenSave, 0);
  window->procedure(window, kMessageSysCommand, kSysCommandMonitorPower, 0);
  detail::updateScreenSaver();
  return window;
}

void destroyWindow(Window* window) {
  auto& alive = detail::windows();
  auto it = std::find(alive.begin(), alive.end(), window);
  if (it == alive.end()) return;
  alive.erase(it);
  detail::dropMessagesFor(window);
  if (window->fullscreen) SDL_SetWindowFullscreen(window->sdl, 0);
  SDL_DestroyWindow(window->sdl);
  delete window;
  detail::updateScreenSaver();
}

bool showWindow(Window* window) {
  SDL_ShowWindow(window->sdl);
  bool switched = true;
  if (window->fullscreen) {
    // The display's mode changes only now, with the window that runs in it.
    if (detail::stepFails(testing::Step::FullscreenShow)) {
      detail::setError("fullscreen switch refused (test hook)");
      switched = false;
    } else if (SDL_SetWindowDisplayMode(window->sdl, detail::switchedMode()) != 0 ||
               SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
      detail::setError(std::string("fullscreen switch: ") + SDL_GetError());
      switched = false;
    }
  }
  if (!switched) {
    // A plain window after all: framed, resizable, not on top, no mode in force.
    window->fullscreen = false;
    detail::dropSwitchedMode();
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

// ---- drawables and GL ------------------------------------------------------------------------

Drawable* getDrawable(Window* window) {
  if (detail::stepFails(testing::Step::GetDrawable)) {
    detail::setError("drawable refused (test hook)");
    return nullptr;
  }
  if (window->drawable == nullptr) {
    window->drawable = new Drawable{window, 0};
    ++drawablesAlive;
  }
  return window->drawable;
}

void releaseDrawable(Window* window, Drawable* drawable) {
  if (window == nullptr || drawable == nullptr || window->drawable != drawable) return;
  window->drawable = nullptr;
  delete drawable;
  --drawablesAlive;
}

int choosePixelFormat(Drawable*, const PixelFormat& request) {
  if (detail::stepFails(testing::Step::ChoosePixelFormat)) return 0;
  const bool depthOk = request.colorBits == 16 || request.colorBits == 24 || request.colorBits == 32;
  if (!request.rgba || !request.doubleBuffer || !depthOk) return 0;
  return 1;
}

bool setPixelFormat(Drawable* drawable, int format, const PixelFormat& request) {
  if (detail::stepFails(testing::Step::SetPixelFormat)) return false;
  if (drawable == nullptr || format != 1) return false;
  if (drawable->format != 0 && drawable->format != format) return false;
  const int channel = request.colorBits >= 24 ? 8 : 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, std::max(request.depthBits, 16));
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  drawable->format = format;
  return true;
}

GLContext* createContext(Drawable* drawable) {
  if (detail::stepFails(testing::Step::CreateContext)) {
    detail::setError("GL context refused (test hook)");
    return nullptr;
  }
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
  ++contextsAlive;
  return new GLContext{sdl, drawable->window};
}

bool makeCurrent(Drawable* drawable, GLContext* context) {
  if (context != nullptr && detail::stepFails(testing::Step::MakeCurrent)) return false;
  if (drawable == nullptr) return false;
  return SDL_GL_MakeCurrent(drawable->window->sdl, context ? context->sdl : nullptr) == 0;
}

void deleteContext(GLContext* context) {
  if (context == nullptr) return;
  if (SDL_GL_GetCurrentContext() == context->sdl) {
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
  }
  SDL_GL_DeleteContext(context->sdl);
  delete context;
  --contextsAlive;
}

bool glContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

bool swapBuffers(Drawable* drawable) {
  if (drawable == nullptr) return false;
  SDL_GL_SwapWindow(drawable->window->sdl);
  return true;
}

bool setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

// ---- resources alive ------------------------------------------------------------------------

int liveWindowCount() { return static_cast<int>(detail::windows().size()); }
int liveDrawableCount() { return drawablesAlive; }
int liveContextCount() { return contextsAlive; }

}  // namespace platform
