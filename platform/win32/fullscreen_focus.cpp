// A fullscreen window gives way when the viewer switches to another program (Alt+Tab, a
// click elsewhere, a program that takes the focus): it is minimised, and the desktop gets
// its own display mode and the cursor back, so that the other program can be seen and
// used; the music plays on, as when the viewer minimises it. Back in the window (its
// taskbar button, Alt+Tab), the display takes the window's mode again, the cursor hides
// and the window fills the screen again; the loop draws the scene of the music's position.
// A window on the desktop's own mode (windowed) stays as it is.
#include "platform/display.h"
#include "platform/win32/internal.h"

namespace platform::detail {
namespace {
HWND away = nullptr;    // the fullscreen window that gave way, until it is back
HWND ending = nullptr;  // the window being destroyed

bool isFullscreen(HWND window) {
  return displayModeSwitched() && (GetWindowLongA(window, GWL_STYLE) & WS_POPUP) != 0 &&
         GetParent(window) == nullptr;
}
}  // namespace

void programActivated(HWND window, bool active) {
  if (window == ending) return;
  if (!active && away == nullptr && isFullscreen(window)) {
    away = window;
    ShowWindow(window, SW_MINIMIZE);  // first, so the desktop's mode never shows it
    restoreDisplayMode();
    showCursor(true);
  } else if (active && window == away) {
    away = nullptr;
    const DisplayMode mode = askedDisplayMode();
    setFullscreenMode(mode.width, mode.height, mode.bitsPerPixel);
    showCursor(false);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, mode.width, mode.height, SWP_SHOWWINDOW);
  }
}

// Teardown gives the desktop its mode and shows the cursor for a fullscreen window: the
// cursor shown for the window away is hidden again first, so that the counts stay true.
// What the window's end deactivates on its way is no switch to another program.
void windowEnding(HWND window) {
  ending = window;
  if (window != away) return;
  away = nullptr;
  showCursor(false);
}

void windowGone(HWND window) {
  windowEnding(window);  // a window the system ended by itself
  ending = nullptr;
}

}  // namespace platform::detail
