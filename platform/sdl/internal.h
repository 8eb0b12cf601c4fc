// Records behind the opaque handles, shared by the SDL backend's sources only.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/messages.h"

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  uint32_t sdlId = 0;
  WindowProcedure procedure = nullptr;
  std::string title;
  void* userData = nullptr;
  struct Drawable* drawable = nullptr;
  bool refusesScreenSaver = false;
  bool fullscreen = false;
};

struct Drawable {
  Window* window = nullptr;
  int format = 0;
  int holds = 0;  // getDrawable calls not yet given back
};

struct GLContext {
  SDL_GLContext sdl = nullptr;
  Window* window = nullptr;
};

namespace detail {

// Every window alive, oldest first.
std::vector<Window*>& windows();
// The window for an SDL window id, or the oldest window when the id is unknown.
Window* windowForSdlId(uint32_t id);
// Enables or disables the screen saver from what the windows alive ask for.
void updateScreenSaver();
// The mode a fullscreen window switches the display to when shown: the one the display
// listed for the last setFullscreenMode that it took.
const SDL_DisplayMode* chosenDisplayMode();
// True while a message box is on the screen (shown by a process of SDL's own).
std::atomic<bool>& boxOnScreen();
// True once startVideo has opened a display, where a box can be shown.
bool boxesOnDisplay();
// Maps an SDL key code (SDL_Keycode) to our virtual-key code (above 255 when unknown).
uintptr_t virtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);
// A fullscreen window gives way when another program takes the focus (fullscreen_focus.cpp):
// followFocus takes the window system's own events (SDL_SYSWMEVENT), giveWayWhenFocusLeft
// runs after each pump of the events.
void followFocus(const SDL_Event& event);
void giveWayWhenFocusLeft();
// The window was minimised or restored: a focus it lost before is not waited on. And the
// window is being destroyed: it is forgotten.
void windowShownOrHidden(Window* window);
void windowGone(Window* window);

}  // namespace detail
}  // namespace platform
