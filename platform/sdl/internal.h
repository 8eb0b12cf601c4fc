// Records behind the opaque handles, shared by the SDL backend's sources only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/test_hooks.h"

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  uint32_t sdlId = 0;
  WindowProcedure procedure = nullptr;
  std::string title;
  uint32_t style = 0;
  void* userData = nullptr;
  struct Drawable* drawable = nullptr;
  bool refusesScreenSaver = false;
  bool fullscreen = false;
};

struct Drawable {
  Window* window = nullptr;
  int format = 0;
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
// True when the step was made to fail by a test.
bool stepFails(testing::Step step);
// Drops the queued messages of a window that goes away.
void dropMessagesFor(Window* window);
// Records a failure text for lastError().
void setError(const std::string& text);
// Enables or disables the screen saver from what the windows alive ask for.
void updateScreenSaver();
// The display mode chosen by changeDisplayMode, when one is in force.
const SDL_DisplayMode* switchedMode();

}  // namespace detail
}  // namespace platform
