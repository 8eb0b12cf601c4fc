// The SDL backend's display modes, cursor and screen saver (the front, platform/display.cpp,
// keeps whether a mode is in force and gives the desktop back at exit).
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/internal.h"

namespace platform {
namespace {
SDL_DisplayMode chosenMode{};
int cursorCount = 0;

// True for the colour depths that stand for the one asked for.
bool depthMatches(int modeBits, int askedBits) {
  if (askedBits == 32 || askedBits == 24) return modeBits == 24 || modeBits == 32;
  return modeBits == askedBits;
}
}  // namespace

const SDL_DisplayMode* detail::chosenDisplayMode() { return &chosenMode; }

// Picks the display's own mode of that size; a popup window shown while it is set
// switches the display to it (window.cpp).
bool native::switchDisplayMode(int width, int height, int bitsPerPixel, bool assumed) {
  if (assumed) {
    chosenMode = SDL_DisplayMode{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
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
      return true;
    }
  }
  return false;
}

// Fullscreen windows become plain ones; SDL gives the desktop its mode back with them.
void native::restoreDisplayMode(bool) {
  for (Window* window : detail::windows()) {
    if (window->fullscreen) {
      if (SDL_SetWindowFullscreen(window->sdl, 0) != 0) {
        detail::setError(std::string("SDL_SetWindowFullscreen (leaving): ") + SDL_GetError());
      }
      window->fullscreen = false;
    }
  }
}

int showCursor(bool show) {
  cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursorCount;
}

bool cursorShown() { return cursorCount >= 0; }

void native::restoreCursor() {
  if (cursorCount < 0) {
    cursorCount = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
  }
}

bool screenSaverAllowed() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

}  // namespace platform
