// A fullscreen window gives way when another program takes the focus (Alt+Tab, a click
// elsewhere): minimised, which gives the desktop its own mode back (SDL does that for a
// minimised fullscreen window, and switches again when it is restored; the hidden cursor
// is hidden over our windows only); the music plays on. A plain window stays as it is.
// SDL 2.26 has this itself (SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS), but it never sees a
// fullscreen window's focus go: under a window manager the window's first focus changes
// (in, out, in as it goes fullscreen) arrive in one pump, and SDL keeps the window as not
// focused. So X's own focus events are followed here: a focus that leaves a fullscreen
// window and has not come back 200 ms later (the start's in, out, in has) minimises it.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/internal.h"
#include "platform/window.h"

// Last: X's names (None, Status ...) would clash with ours above.
#include <SDL_syswm.h>

namespace platform::detail {
namespace {
constexpr Uint32 kSettleMs = 200;
Window* leftWindow = nullptr;  // the fullscreen window the focus left, while it stays away
Uint32 leftAt = 0;

// Our window of that X window, or null.
Window* windowOfX(::Window xWindow) {
  for (Window* w : windows()) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w->sdl, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.window == xWindow) {
      return w;
    }
  }
  return nullptr;
}
}  // namespace

void followFocus(const SDL_Event& event) {
  if (event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != FocusIn && x.type != FocusOut) return;
  // Moves inside the window, and a keyboard grab's, are no change of program.
  if (x.xfocus.detail == NotifyInferior || x.xfocus.detail == NotifyPointer ||
      x.xfocus.mode == NotifyGrab || x.xfocus.mode == NotifyUngrab) {
    return;
  }
  Window* window = windowOfX(x.xfocus.window);
  if (window == nullptr) return;
  if (x.type == FocusIn) {
    if (window == leftWindow) leftWindow = nullptr;
  } else if (window->fullscreen) {
    leftWindow = window;
    leftAt = SDL_GetTicks();
  }
}

void giveWayWhenFocusLeft() {
  if (leftWindow == nullptr || !SDL_TICKS_PASSED(SDL_GetTicks(), leftAt + kSettleMs)) return;
  Window* window = leftWindow;
  leftWindow = nullptr;
  const auto& alive = windows();
  if (std::find(alive.begin(), alive.end(), window) == alive.end() || !window->fullscreen) return;
  SDL_MinimizeWindow(window->sdl);
}

}  // namespace platform::detail
