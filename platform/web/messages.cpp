// The message queue, fed from the page's events (keys, visibility, fullscreen), and the
// default processing of messages.
#include <emscripten/html5.h>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/web/internal.h"
#include "platform/web/page_calls.h"
#include "platform/window.h"

namespace platform {
namespace {

// The browser's key codes are Windows' virtual-key codes for the keys the program knows
// (Escape 27, Return 13, F1 112, letters and digits); a key with none arrives above 255.
uintptr_t virtualKey(const EmscriptenKeyboardEvent& event) {
  const unsigned long code = event.keyCode;
  if (code > 0 && code < 256) return code;
  return kKeyUnknownBase + code;
}

// A message for the page's window, and the loop woken if it sleeps in waitMessage.
void postToPage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (Window* window = detail::pageWindow()) {
    postMessage(window, message, wParam, lParam);
    zentrivo_page_wake();
  }
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  const uintptr_t key = virtualKey(*event);
  postToPage(type == EMSCRIPTEN_EVENT_KEYDOWN ? kMessageKeyDown : kMessageKeyUp, key, 0);
  // F1 is the piece's, not the browser's help; Escape too while the page shows it.
  return key == kKeyF1 || key == kKeyEscape ? EM_TRUE : EM_FALSE;
}

// A hidden tab is a minimised window: no frames are drawn while the music plays on.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden) {
    postToPage(kMessageSize, kSizeMinimized, 0);
  } else {
    postToPage(kMessageSize, kSizeRestored,
               makeSizeParam(detail::kCanvasWidth, detail::kCanvasHeight));
  }
  return EM_FALSE;
}

// The browser left fullscreen by itself (its own Escape, a refusal): the window plays on in
// the page.
void fullscreenLeft() {
  Window* window = detail::pageWindow();
  if (window == nullptr || !window->fullscreen) return;
  window->fullscreen = false;
  postToPage(kMessageFullscreenLeft, 0, 0);
}

EM_BOOL onFullscreen(int, const EmscriptenFullscreenChangeEvent* event, void*) {
  if (!event->isFullscreen) fullscreenLeft();
  return EM_FALSE;
}
}  // namespace

namespace detail {
void listenToPage() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           onFullscreen);
}
}  // namespace detail

bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!detail::windowAlive(window)) return false;
  detail::queueMessage({window, message, wParam, lParam});
  return true;
}

// The page's events arrive between the loop's sleeps (each frame, each wait), straight
// into the queue: nothing to pump here.
bool peekMessage(Message& out, Window* window, bool remove) {
  return detail::takeQueuedMessage(out, window, remove);
}

intptr_t dispatchMessage(const Message& message) {
  if (!detail::windowAlive(message.window) || message.window->procedure == nullptr) return 0;
  return message.window->procedure(message.window, message.message, message.wParam,
                                   message.lParam);
}

void waitMessage() {
  while (detail::queueEmpty()) zentrivo_page_wait();
}

intptr_t defaultProcedure(Window* window, uint32_t message, uintptr_t, intptr_t) {
  if (message == kMessageClose) destroyWindow(window);
  return 0;
}

}  // namespace platform

// The page's fullscreen request was refused.
extern "C" EMSCRIPTEN_KEEPALIVE void zentrivo_web_fullscreen_refused() {
  platform::fullscreenLeft();
}
