// The window record, its key table, and the window's life: class registration, the
// display mode switch, creation (each failed step undone), teardown, reshape, the
// window procedure and the two requests that end a pass of the restart loop.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// The handles of the window-system layer (platform/); opaque here.
namespace platform {
struct Window;
struct Drawable;
struct GLContext;
}  // namespace platform

namespace app {

// The program's private message: asks for the fullscreen toggle.
constexpr uint32_t kMessageToggleFullscreen = platform::kMessageUser + 1;

// 256 key-down flags indexed by virtual-key code: 1 while down, 0 otherwise. Beside
// them, 1 for a key that went down since the last key handling: a tap shorter than a
// frame (down and up between two frames) still counts for the next frame, once.
struct KeyTable {
  int32_t down[256] = {};
  int32_t pressed[256] = {};
};

// What creation needs from the program.
struct AppInfo {
  void* instance = nullptr;
  const char* className = "OpenGL";
};

// The one window record, reused by every pass of the restart loop.
struct AppWindow {
  KeyTable* keys = nullptr;
  platform::Window* window = nullptr;
  platform::Drawable* deviceContext = nullptr;
  platform::GLContext* renderContext = nullptr;
  AppInfo* app = nullptr;
  const char* title = "";
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t isFullScreen = 0;   // asked for on entry to creation; true state after it
  int32_t isVisible = 0;      // 1 while shown restored or maximised: frames are drawn
};

// The record as every pass of the demo starts it: the demo's title, 800 by 600 at 32
// bits, fullscreen asked for, writing into keys, created for app.
AppWindow demoWindowRecord(KeyTable& keys, AppInfo& app);

// Registers the window class; false after showing its own error box.
bool registerWindowClass(const AppInfo& info);

// True when the display takes width by height at that depth for a fullscreen window
// (platform/display.h: Win32 switches at once, SDL when the window is shown).
bool changeDisplayMode(int width, int height, int bitsPerPixel);

// Makes the window, fullscreen when asked and possible, with its GL context current and
// its swaps in step with the display (verticalSyncInterval), shown, reshaped and the key
// table cleared. On false nothing of the window is left.
bool createAppWindow(AppWindow& window);

// The swap interval the window asks for: 1 (each swap waits for the display's vertical
// blank: no tearing, and no frames drawn that no one sees), or 0 with ZENTRIVO_VSYNC=0.
// Where the system refuses, the loop runs as fast as it draws, as it always could.
int verticalSyncInterval();

// Gives back context, drawable and window, and the desktop mode when fullscreen. Always true.
bool destroyAppWindow(AppWindow& window);

// Viewport and a 90 degree perspective for a client area of that size.
void reshape(int width, int height);

// The class's window procedure: key table, visibility, close, toggle, screen saver.
intptr_t windowProcedure(platform::Window* window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam);

// Posts a quit message to the window and clears keepRunning: the run ends.
void requestQuit(AppWindow& window);

// Posts the toggle message: the pass ends and the next one flips fullscreen.
void requestFullscreenToggle(AppWindow& window);

}  // namespace app
