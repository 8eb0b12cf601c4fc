// The display: mode switch for fullscreen, the cursor, the screen saver, and the
// promise that the desktop gets its mode and cursor back however the process ends.
#pragma once

namespace platform {

// Switches the display to exactly width by height (24 or 32 bits accepted for 32,
// which X servers report as 24). True when the display can run that mode; fullscreen
// windows made after this use it. False leaves the display as it was.
bool changeDisplayMode(int width, int height, int bitsPerPixel);

// Gives the desktop its own mode back (a fullscreen window becomes a plain window).
void restoreDisplayMode();

// True while a mode switched by changeDisplayMode is in force.
bool displayModeSwitched();

// Shows or hides the mouse cursor; counts like the desktop call (shown while >= 0).
int showCursor(bool show);
// True while the cursor is shown.
bool cursorShown();

// Screen saver and monitor power-down: refused while a window that refuses them exists.
bool screenSaverAllowed();

// Restores the desktop mode and the cursor. Installed with atexit() by startVideo(),
// so exits deep inside start-up (missing data files) restore them too.
void restoreDesktop();

}  // namespace platform
