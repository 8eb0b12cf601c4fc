// The browser backend's windows, drawables, pixel formats and WebGL contexts (the front,
// platform/window.cpp, keeps the classes, the counts and the seams). A window is the page's
// canvas; its GL is a WebGL 1 context, which the fixed-function layer (es2/) draws on.
#include <emscripten/html5.h>

#include <algorithm>
#include <string>
#include <vector>

#include "es2/layer.h"
#include "platform/display.h"
#include "platform/fixed_framebuffer.h"
#include "platform/message_queue.h"
#include "platform/web/internal.h"
#include "platform/web/page_calls.h"
#include "platform/window.h"

namespace platform {

namespace {
constexpr const char* kCanvas = "#canvas";
bool stillHeld = false;  // a still: the canvas keeps its frame (page.h)

void* webglEntryPoint(const char* name) { return emscripten_webgl1_get_proc_address(name); }
}  // namespace

namespace detail {
std::vector<Window*>& windows() {
  // Never destroyed: the exit hook still walks it after static destructors have run.
  static auto* alive = new std::vector<Window*>;
  return *alive;
}

bool windowAlive(Window* window) {
  const auto& alive = windows();
  return std::find(alive.begin(), alive.end(), window) != alive.end();
}

Window* pageWindow() { return windows().empty() ? nullptr : windows().front(); }

void holdStill() { stillHeld = true; }
}  // namespace detail

// ---- classes: the page has none of its own ---------------------------------------------

bool native::registerClass(const WindowClass&, uintptr_t& nativeClass) {
  nativeClass = 0;
  return true;
}

bool native::unregisterClass(const char*, void*) { return true; }

// ---- windows ---------------------------------------------------------------------------

void adjustWindowRect(int&, int&, uint32_t, uint32_t) {}

Window* native::createWindow(const WindowCreation& creation, WindowProcedure procedure) {
  auto* window = new Window;
  window->procedure = procedure;
  window->title = creation.title;
  window->fullscreen = (creation.style & kStylePopup) != 0 && displayModeSwitched();
  detail::windows().push_back(window);
  detail::countWindow(+1);
  window->procedure(window, kMessageCreate, 0, reinterpret_cast<intptr_t>(creation.createParam));
  // The screen stays on while the piece plays, where the browser lets a page ask.
  zentrivo_page_keep_awake(1);
  return window;
}

void native::destroyWindow(Window* window) {
  auto& alive = detail::windows();
  auto it = std::find(alive.begin(), alive.end(), window);
  if (it == alive.end()) return;
  alive.erase(it);
  detail::countWindow(-1);
  detail::dropMessagesFor(window);
  if (window->fullscreen) zentrivo_page_fullscreen(0);
  delete window;
  if (alive.empty()) zentrivo_page_keep_awake(0);
}

// A fullscreen window asks the browser for fullscreen now; where it refuses (no gesture,
// a still, a frame that forbids it) the piece plays in the page, which is no failure
// here: the canvas shows the mode either way.
bool native::showWindow(Window* window, bool) {
  if (window->fullscreen && !stillHeld) zentrivo_page_fullscreen(1);
  if (stillHeld) window->fullscreen = false;
  postMessage(window, kMessageSize, kSizeRestored,
              makeSizeParam(detail::kCanvasWidth, detail::kCanvasHeight));
  return true;
}

void setUserData(Window* window, void* data) { window->userData = data; }
void* userData(Window* window) { return window->userData; }

void clientSize(Window*, int& width, int& height) {
  width = detail::kCanvasWidth;
  height = detail::kCanvasHeight;
}

const char* windowTitle(Window* window) { return window->title.c_str(); }

void* nativeWindow(Window*) { return nullptr; }

// ---- drawables and GL ------------------------------------------------------------------------

Drawable* native::getDrawable(Window* window) { return detail::takeDrawable<Drawable>(window); }

bool native::releaseDrawable(Window* window, Drawable* drawable) {
  return detail::giveBackDrawable(window, drawable);
}

// The canvas's framebuffer is fixed when its context is made: the request only has to be
// one it meets (RGBA, double-buffered, 16, 24 or 32 bits).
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
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = stillHeld ? EM_TRUE : EM_FALSE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = emscripten_webgl_create_context(kCanvas, &attributes);
  if (webgl <= 0) {
    detail::setError("this browser offers no WebGL");
    return nullptr;
  }
  return new GLContext{webgl, drawable->window};
}

bool native::makeCurrent(Drawable* drawable, GLContext* context) {
  if (drawable == nullptr) return false;
  if (context == nullptr) return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS;
  if (emscripten_webgl_make_context_current(context->webgl) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  if (!es2::attach(context, webglEntryPoint)) {
    detail::setError(std::string("the fixed-function layer: ") + es2::lastError());
    emscripten_webgl_make_context_current(0);
    return false;
  }
  return true;
}

bool native::deleteContext(GLContext* context) {
  if (emscripten_webgl_get_current_context() == context->webgl) {
    emscripten_webgl_make_context_current(0);
  }
  es2::detach(context);
  emscripten_webgl_destroy_context(context->webgl);
  delete context;
  return true;
}

bool glContextCurrent() { return emscripten_webgl_get_current_context() != 0; }

// The frame drawn is shown when the browser next paints: the loop sleeps until then.
bool swapBuffers(Drawable* drawable) {
  if (drawable == nullptr) return false;
  es2::drawHeld();
  zentrivo_page_next_frame();
  return true;
}

// The browser paints in step with the display already.
bool setSwapInterval(int) { return true; }

}  // namespace platform
