// The page as the display: the mode is the canvas's, fullscreen is the browser's, and the
// cursor hides over the canvas (the front, platform/display.cpp, keeps whether a mode is in
// force and gives the desktop back at exit).
#include "platform/display.h"
#include "platform/web/internal.h"
#include "platform/web/page_calls.h"

namespace platform {
namespace {
int cursorCount = 0;
}  // namespace

// The canvas shows the piece's 800 by 600 in any window: the page takes every mode, and a
// fullscreen window asks the browser for fullscreen when it is shown (window.cpp).
bool native::switchDisplayMode(int, int, int, bool) { return true; }

void native::restoreDisplayMode(bool) {
  bool fullscreen = false;
  for (Window* window : detail::windows()) {
    fullscreen = fullscreen || window->fullscreen;
    window->fullscreen = false;
  }
  if (fullscreen) zentrivo_page_fullscreen(0);
}

int showCursor(bool show) {
  cursorCount += show ? 1 : -1;
  zentrivo_page_cursor(cursorCount >= 0 ? 1 : 0);
  return cursorCount;
}

bool cursorShown() { return cursorCount >= 0; }

void native::restoreCursor() {
  if (cursorCount < 0) {
    cursorCount = 0;
    zentrivo_page_cursor(1);
  }
}

// The page keeps the screen on while a window exists (window.cpp).
bool screenSaverAllowed() { return detail::windows().empty(); }

}  // namespace platform
