// The display: mode switch for fullscreen, the cursor, the screen saver, and the
// promise that the desktop gets its mode and cursor back however the process ends.
#pragma once

namespace platform {

// Sets the display mode that fullscreen (popup) windows run in: exactly width by height
// at that depth. True when the display takes it; false leaves the display as it was.
// Win32 switches the display at once (ChangeDisplaySettingsA with CDS_FULLSCREEN). SDL
// switches modes per window: there the mode must be one the display lists (24 or 32 bits
// both stand for 32, which X servers report as 24), and the switch itself happens when
// the popup window is shown (showWindow says whether it worked).
bool setFullscreenMode(int width, int height, int bitsPerPixel);

// Gives the desktop its own mode back (a fullscreen window becomes a plain window).
void restoreDisplayMode();

// True while a mode set by setFullscreenMode is in force.
bool displayModeSwitched();

// Shows or hides the mouse cursor; counts like the desktop call (shown while >= 0).
int showCursor(bool show);
// True while the cursor is shown.
bool cursorShown();

// Screen saver and monitor power-down. SDL: refused while a window whose procedure
// swallows their system commands exists. Win32 asks the focused window's procedure each
// time instead, so there this tells whether the screen saver is on in the settings.
bool screenSaverAllowed();

// Restores the desktop mode and the cursor. Installed with atexit() by startVideo(),
// so exits deep inside start-up (missing data files) restore them too.
void restoreDesktop();

}  // namespace platform
