// Display mode, cursor and screen saver through Win32, and giving the desktop back at exit.
#include "platform/display.h"

#include "platform/win32/internal.h"

namespace platform {
namespace {
bool modeSwitched = false;
int cursorCount = 0;  // what ShowCursor counts for our calls
}  // namespace

bool setFullscreenMode(int width, int height, int bitsPerPixel) {
  if (detail::anyModeAccepted()) {
    modeSwitched = true;
    return true;
  }
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  modeSwitched = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
  return modeSwitched;
}

void restoreDisplayMode() {
  if (!detail::anyModeAccepted()) ChangeDisplaySettingsA(nullptr, 0);
  modeSwitched = false;
}

bool displayModeSwitched() { return modeSwitched; }

int showCursor(bool show) {
  cursorCount += show ? 1 : -1;
  ShowCursor(show ? TRUE : FALSE);
  return cursorCount;
}

bool cursorShown() { return cursorCount >= 0; }

bool screenSaverAllowed() {
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active != FALSE;
}

void restoreDesktop() {
  if (modeSwitched) restoreDisplayMode();
  while (cursorCount < 0) showCursor(true);
}

}  // namespace platform
