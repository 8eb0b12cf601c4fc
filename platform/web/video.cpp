// Starting the video layer in the page, the program instance and the tick count.
#include <emscripten/html5.h>

#include <cstdlib>

#include "platform/display.h"
#include "platform/web/internal.h"
#include "platform/window.h"

namespace platform {
namespace {
bool videoStarted = false;
double startedAt = 0.0;
// Stands for the program instance classes are registered with.
char instanceTag;
}  // namespace

// The page is the display: there is always one. Whether WebGL is offered shows when a
// context is made (createContext).
bool startVideo() {
  if (videoStarted) return true;
  startedAt = emscripten_get_now();
  detail::listenToPage();
  std::atexit(restoreDesktop);
  videoStarted = true;
  return true;
}

uint32_t tickCount() { return static_cast<uint32_t>(emscripten_get_now() - startedAt); }

void* programInstance() { return &instanceTag; }

}  // namespace platform
