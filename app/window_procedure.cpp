// The window procedure: what each message does to the window record.
#include <GL/gl.h>

#include "app/app_window.h"
#include "app/run_state.h"
#include "platform/display.h"
#include "platform/window.h"

namespace app {

// Turns window messages into changes of the AppWindow record, whose address comes with the create
// message and is then kept as the window's user data. Until that is stored the record is null, and
// the cases that use it check first. A case that returns 0 has settled its message, while one that
// breaks passes it on to defaultProcedure.
intptr_t windowProcedure(platform::Window* window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
  using namespace platform;
  auto* record = static_cast<AppWindow*>(userData(window));
  switch (message) {
    case kMessageCreate:
      setUserData(window, reinterpret_cast<void*>(lParam));
      return 0;
    case kMessageSize:
      if (record == nullptr) break;
      if (wParam == kSizeRestored || wParam == kSizeMaximized) {
        record->isVisible = 1;
        reshape(static_cast<int>(lowWord(lParam)), static_cast<int>(highWord(lParam)));
        return 0;
      }
      if (wParam == kSizeMinimized) {
        record->isVisible = 0;
        return 0;
      }
      break;
    case kMessageClose:
      if (record == nullptr) break;
      requestQuit(*record);
      return 0;
    case kMessageKeyDown:
    case kMessageKeyUp:
      // Both key tables hold 256 entries, so a larger code must not index them.
      if (record == nullptr || wParam > 255) break;
      record->keys->down[wParam] = message == kMessageKeyDown ? 1 : 0;
      if (message == kMessageKeyDown) record->keys->pressed[wParam] = 1;
      return 0;
    case kMessageSysCommand:
      if (wParam == kSysCommandScreenSave || wParam == kSysCommandMonitorPower) return 0;
      break;
    case kMessageFullscreenLeft:
      // The pass goes on in a plain window: the next toggle asks for fullscreen again.
      if (record == nullptr || record->isFullScreen == 0) return 0;
      restoreDisplayMode();
      showCursor(true);
      // Cleared so that destroyAppWindow does not restore the mode and show the cursor a second
      // time.
      record->isFullScreen = 0;
      wantFullscreen = 0;
      return 0;
    case kMessageToggleFullscreen:
      // keepRunning stays untouched, so the quit posted next ends this pass and not the run.
      wantFullscreen = wantFullscreen == 1 ? 0 : 1;
      postMessage(window, kMessageQuit, 0, 0);
      break;
    default:
      break;
  }
  return defaultProcedure(window, message, wParam, lParam);
}

}  // namespace app
