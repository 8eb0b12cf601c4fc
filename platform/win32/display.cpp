// The Win32 backend's display modes, cursor and screen saver (the front,
// platform/display.cpp, keeps whether a mode is in force and gives the desktop back at exit).
#include "platform/display.h"

#include "platform/win32/internal.h"

namespace platform {
namespace {
int cursorCount = 0;  // what ShowCursor counts for our calls
detail::DisplayMode asked;
}  // namespace

detail::DisplayMode detail::askedDisplayMode() { return asked; }

bool native::switchDisplayMode(int width, int height, int bitsPerPixel, bool assumed) {
  asked = {width, height, bitsPerPixel};
  if (assumed) return true;
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void native::restoreDisplayMode(bool assumed) {
  if (!assumed) ChangeDisplaySettingsA(nullptr, 0);
}

int showCursor(bool show) {
  cursorCount += show ? 1 : -1;
  ShowCursor(show ? TRUE : FALSE);
  return cursorCount;
}

bool cursorShown() { return cursorCount >= 0; }

void native::restoreCursor() {
  while (cursorCount < 0) showCursor(true);
}

bool screenSaverAllowed() {
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active != FALSE;
}

}  // namespace platform
