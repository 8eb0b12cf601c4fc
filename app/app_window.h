// The window record, its key table and the requests that end a pass of the loop.
#pragma once

#include <cstdint>

// The handles of the window-system layer (platform/); opaque here.
namespace platform {
struct Window;
struct Drawable;
struct GLContext;
}  // namespace platform

// 256 key-down flags indexed by virtual-key code: 1 while down, 0 otherwise.
struct KeyTable {
  int32_t down[256] = {};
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
  int32_t isFullScreen = 0;
  int32_t isVisible = 0;
  uint32_t lastTickCount = 0;
};

// Posts a quit message to the window and clears keepRunning: the run ends.
void requestQuit(AppWindow& window);

// Posts the toggle message: the pass ends and the next one flips fullscreen.
void requestFullscreenToggle(AppWindow& window);
