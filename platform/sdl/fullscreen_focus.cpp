// A fullscreen window gives way when another program takes the focus (Alt+Tab, a click
// elsewhere): minimised, which gives the desktop its own mode back (SDL does that for a
// minimised fullscreen window, and switches again when it is restored; the hidden cursor
// is hidden over our windows only); the music plays on. A plain window stays as it is.
// SDL 2.26 has this itself (SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS), but it never sees a
// fullscreen window's focus go: under a window manager the window's first focus changes
// (in, out, in as it goes fullscreen) arrive in one pump, and SDL keeps the window as not
// focused. So X's own focus events are followed here: a focus that leaves a fullscreen
// window and has not come back 200 ms later (the start's in, out, in has) minimises it. A
// window minimised or restored meanwhile (by the viewer, the window manager) is left to that:
// the focus it lost on the way is no switch to another program.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/internal.h"
#include "platform/window.h"

// Last: X's names (None, Status ...) would clash with ours above.
#include <SDL_syswm.h>

namespace platform::detail {
namespace {
constexpr Uint32 kSettleMs = 200;
Window* leftWindow = nullptr;    // the fullscreen window the focus left, while it stays away
Uint32 leftAt = 0;
Window* unmappedWindow = nullptr;  // a window of ours taken off the screen (minimised, hidden)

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
  // A window taken off the screen loses the focus with it: that is no switch either.
  if (x.type == UnmapNotify || x.type == MapNotify) {
    Window* window = windowOfX(x.type == UnmapNotify ? x.xunmap.window : x.xmap.window);
    if (window == nullptr) return;
    unmappedWindow = x.type == UnmapNotify ? window : (unmappedWindow == window ? nullptr : unmappedWindow);
    if (window == leftWindow) leftWindow = nullptr;
    return;
  }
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
  } else if (window->fullscreen && window != unmappedWindow) {
    leftWindow = window;
    leftAt = SDL_GetTicks();
  }
}

void windowShownOrHidden(Window* window) {
  if (window == leftWindow) leftWindow = nullptr;
}

void windowGone(Window* window) {
  windowShownOrHidden(window);
  if (window == unmappedWindow) unmappedWindow = nullptr;
}

void giveWayWhenFocusLeft() {
  if (leftWindow == nullptr || !SDL_TICKS_PASSED(SDL_GetTicks(), leftAt + kSettleMs)) return;
  Window* window = leftWindow;
  leftWindow = nullptr;
  const auto& alive = windows();
  if (std::find(alive.begin(), alive.end(), window) == alive.end() || !window->fullscreen ||
      window == unmappedWindow || (SDL_GetWindowFlags(window->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
    return;
  }
  SDL_MinimizeWindow(window->sdl);
}

}  // namespace platform::detail
