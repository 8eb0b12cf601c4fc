// Display mode, cursor and screen saver, and giving the desktop back at exit.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/internal.h"

namespace platform {
namespace {
bool modeSwitched = false;
SDL_DisplayMode chosenMode{};
int cursorCount = 0;

// True for the colour depths that stand for the one asked for.
bool depthMatches(int modeBits, int askedBits) {
  if (askedBits == 32 || askedBits == 24) return modeBits == 24 || modeBits == 32;
  return modeBits == askedBits;
}
}  // namespace

namespace detail {
const SDL_DisplayMode* switchedMode() { return modeSwitched ? &chosenMode : nullptr; }
void dropSwitchedMode() { modeSwitched = false; }
}  // namespace detail

// Picks the display's own mode of that size; a popup window shown while it is set
// switches the display to it (window.cpp).
bool setFullscreenMode(int width, int height, int bitsPerPixel) {
  if (detail::anyModeAccepted()) {
    chosenMode = SDL_DisplayMode{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    modeSwitched = true;
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // The modes the display lists, and the one it runs now.
  std::vector<SDL_DisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(mode);
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) modes.push_back(desktop);
  for (const SDL_DisplayMode& mode : modes) {
    if (mode.w == width && mode.h == height &&
        depthMatches(SDL_BITSPERPIXEL(mode.format), bitsPerPixel)) {
      chosenMode = mode;
      modeSwitched = true;
      return true;
    }
  }
  return false;
}

void restoreDisplayMode() {
  for (Window* window : detail::windows()) {
    if (window->fullscreen) {
      if (SDL_SetWindowFullscreen(window->sdl, 0) != 0) {
        detail::setError(std::string("SDL_SetWindowFullscreen (leaving): ") + SDL_GetError());
      }
      window->fullscreen = false;
    }
  }
  modeSwitched = false;
}

bool displayModeSwitched() { return modeSwitched; }

int showCursor(bool show) {
  cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursorCount;
}

bool cursorShown() { return cursorCount >= 0; }

bool screenSaverAllowed() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

void restoreDesktop() {
  if (modeSwitched) restoreDisplayMode();
  if (cursorCount < 0) {
    cursorCount = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
  }
}

}  // namespace platform
