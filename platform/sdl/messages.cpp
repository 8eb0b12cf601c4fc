// The message queue, fed from SDL events, and the default processing of messages.
#include <SDL.h>

#include <algorithm>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/sdl/internal.h"
#include "platform/window.h"

namespace platform {
namespace {
// Compares the pointer with the list and never reads through it, so a handle whose window is
// already destroyed can be asked about; null is not in the list either.
bool windowAlive(Window* window) {
  const auto& alive = detail::windows();
  return std::find(alive.begin(), alive.end(), window) != alive.end();
}

// Turns one SDL event into the messages it stands for.
void translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Window* window = detail::windowForSdlId(event.key.windowID);
      if (window == nullptr) return;
      // The key symbol follows the keyboard layout; the scancode, the key's physical place, counts
      // only when the symbol has no code of ours.
      uintptr_t key = detail::virtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
      postMessage(window, event.type == SDL_KEYDOWN ? kMessageKeyDown : kMessageKeyUp, key, 0);
      return;
    }
    case SDL_WINDOWEVENT: {
      // An unknown id falls back to the oldest window, so null here means that no window is left.
      Window* window = detail::windowForSdlId(event.window.windowID);
      if (window == nullptr) return;
      int width = 0;
      int height = 0;
      clientSize(window, width, height);
      // Runs before the size message is posted, so that the check at the end of the pump does not
      // minimise a window for a focus lost on the way.
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_RESTORED) {
        detail::windowShownOrHidden(window);
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          postMessage(window, kMessageSize, kSizeMinimized, 0);
          return;
        case SDL_WINDOWEVENT_MAXIMIZED:
          postMessage(window, kMessageSize, kSizeMaximized, makeSizeParam(width, height));
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // A minimised fullscreen window changes size when SDL gives the desktop its
          // mode back: that is no restore.
          if ((SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0) return;
          postMessage(window, kMessageSize, kSizeRestored, makeSizeParam(width, height));
          return;
        case SDL_WINDOWEVENT_RESTORED:
          postMessage(window, kMessageSize, kSizeRestored, makeSizeParam(width, height));
          return;
        case SDL_WINDOWEVENT_CLOSE:
          postMessage(window, kMessageClose, 0, 0);
          return;
        default:
          return;
      }
    }
    case SDL_SYSWMEVENT:
      detail::followFocus(event);
      return;
    case SDL_QUIT:
      // The desktop (or a signal) asks the program to end: every window is asked to close.
      for (Window* window : detail::windows()) postMessage(window, kMessageClose, 0, 0);
      return;
    default:
      return;
  }
}

void pumpEvents() {
  SDL_Event event;
  while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event)) translate(event);
  // Only once the queue is drained: a focus that left and came back within the same pump has
  // cancelled itself by now.
  detail::giveWayWhenFocusLeft();
}
}  // namespace

bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!windowAlive(window)) return false;
  detail::queueMessage({window, message, wParam, lParam});
  return true;
}

bool peekMessage(Message& out, Window* window, bool remove) {
  // Pumps on every call, even when a message is already waiting, since this also drives the
  // fullscreen focus check.
  pumpEvents();
  return detail::takeQueuedMessage(out, window, remove);
}

intptr_t dispatchMessage(const Message& message) {
  // Checked again here because the window may have been destroyed after the message was taken from
  // the queue.
  if (!windowAlive(message.window) || message.window->procedure == nullptr) return 0;
  return message.window->procedure(message.window, message.message, message.wParam,
                                   message.lParam);
}

void waitMessage() {
  // Waiting with messages already queued would hold them back until the next SDL event.
  if (!detail::queueEmpty()) return;
  SDL_Event event;
  // Takes a single event and leaves the rest to the next peekMessage. The event may stand for no
  // message, so a return does not promise one.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_WaitEvent(&event)) translate(event);
}

intptr_t defaultProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case kMessageClose:
      // A procedure that wants to keep its window open must handle the close message itself;
      // passing it on destroys the window, and the pointer is dead afterwards.
      destroyWindow(window);
      return 0;
    case kMessageSysCommand:
      // createWindow sends both commands to each new window. Letting just one of them through to
      // here is enough to drop the refusal.
      if (wParam == kSysCommandScreenSave || wParam == kSysCommandMonitorPower) {
        // Left to the default: this window lets the screen saver run.
        if (windowAlive(window)) window->refusesScreenSaver = false;
        // Looks at all windows again: the screen saver stays off while another one still refuses
        // it.
        detail::updateScreenSaver();
      }
      return 0;
    default:
      return 0;
  }
}

// The ranges are runs of consecutive codes, so the offset carries over: SDLK_c is SDLK_a + 2 and
// gives 'A' + 2 = 'C', SDLK_F3 gives kKeyF1 + 2. Letters come out as capitals whether or not Shift
// is held.
uintptr_t detail::virtualKeyFromSdl(int32_t sym, int32_t scancode) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return kKeyF1 + (sym - SDLK_F1);
  switch (sym) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return kKeyReturn;
    // Left and right modifiers share one code, so the receiver cannot tell them apart.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return kKeyShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return kKeyControl;
    case SDLK_LALT: case SDLK_RALT: return kKeyMenu;
    case SDLK_PAUSE: return kKeyPause;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_END: return kKeyEnd;
    case SDLK_HOME: return kKeyHome;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_DELETE: return kKeyDelete;
    // Adding the scancode keeps unlisted keys distinct from one another.
    default: return kKeyUnknownBase + static_cast<uintptr_t>(scancode);
  }
}

}  // namespace platform
