// Records behind the opaque handles, shared by the browser backend's sources only. The page
// has one canvas, "#canvas", 800 by 600 pixels, which the page scales to fit (4:3,
// letterboxed) and which fills the screen in fullscreen: every window is that canvas.
#pragma once

#include <emscripten/html5_webgl.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/messages.h"

namespace platform {

struct Window {
  WindowProcedure procedure = nullptr;
  std::string title;
  void* userData = nullptr;
  struct Drawable* drawable = nullptr;
  bool fullscreen = false;  // made as a popup while the page's mode was set
};

struct Drawable {
  Window* window = nullptr;
  int format = 0;
  int holds = 0;  // getDrawable calls not yet given back
};

struct GLContext {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;
  Window* window = nullptr;
};

namespace detail {

// The canvas's size in pixels: the piece's screen.
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

// Every window alive, oldest first.
std::vector<Window*>& windows();
bool windowAlive(Window* window);
// The oldest window alive, which the page's events go to; null when none is.
Window* pageWindow();
// Starts listening to the page's events (keys, visibility, fullscreen), once.
void listenToPage();
// From now on a still: the canvas keeps its frame and no fullscreen is asked for.
void holdStill();

}  // namespace detail
}  // namespace platform
