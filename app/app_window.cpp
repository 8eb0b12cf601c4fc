// Window class registration, creation with its ordered undo, and teardown.
#include "app/app_window.h"

#include <cstdlib>
#include <cstring>

#include "app/run_state.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace app {

namespace {
constexpr const char* kModeSwitchFailed = "Mode Switch Failed.\nRunning In Windowed Mode.";

// The error box every failure the viewer must see uses.
void errorBox(const char* text) {
  platform::messageBox(nullptr, text, "Error", platform::kBoxOk | platform::kBoxIconExclamation);
}
}  // namespace

bool registerWindowClass(const AppInfo& info) {
  if (!platform::registerClass({info.className, windowProcedure, info.instance})) {
    errorBox("RegisterClassEx Failed!");
    return false;
  }
  return true;
}

bool changeDisplayMode(int width, int height, int bitsPerPixel) {
  return platform::setFullscreenMode(width, height, bitsPerPixel);
}

AppWindow demoWindowRecord(KeyTable& keys, AppInfo& app) {
  AppWindow record;
  record.keys = &keys;
  record.app = &app;
  record.title = "Zentrivo - OpenGL tavrelo";
  record.width = 800;
  record.height = 600;
  record.bitsPerPixel = 32;
  record.isFullScreen = 1;
  return record;
}

bool createAppWindow(AppWindow& w) {
  // 1. The framebuffer the demo draws into.
  platform::PixelFormat format;
  format.doubleBuffer = true;
  format.rgba = true;
  format.colorBits = w.bitsPerPixel;
  format.depthBits = 16;
  format.stencilBits = 0;

  // 2. Windowed styles and the requested client rectangle.
  int width = w.width;
  int height = w.height;
  uint32_t style = platform::kStyleOverlapped;
  uint32_t exStyle = platform::kExStyleAppWindow;

  // 3. Fullscreen when the display can switch to the window's mode.
  if (w.isFullScreen == 1) {
    if (changeDisplayMode(w.width, w.height, w.bitsPerPixel)) {
      platform::showCursor(false);
      style = platform::kStylePopup;
      exStyle = platform::kExStyleAppWindow | platform::kExStyleTopmost;
    } else {
      errorBox(kModeSwitchFailed);
      w.isFullScreen = 0;
    }
  } else {
    platform::adjustWindowRect(width, height, platform::kStyleOverlapped,
                               platform::kExStyleAppWindow);
  }

  // 4. The window, hidden; its procedure learns the record's address.
  platform::WindowCreation creation;
  creation.exStyle = exStyle;
  creation.className = w.app->className;
  creation.title = w.title;
  creation.style = style;
  creation.width = width;
  creation.height = height;
  creation.instance = w.app->instance;
  creation.createParam = &w;
  w.window = platform::createWindow(creation);
  if (w.window == nullptr) return false;

  // Undo for the steps below: drawable, then window.
  auto giveBack = [&w]() {
    if (w.deviceContext != nullptr) {
      platform::releaseDrawable(w.window, w.deviceContext);
      w.deviceContext = nullptr;
    }
    platform::destroyWindow(w.window);
    w.window = nullptr;
    return false;
  };

  // 5. The window's drawable.
  w.deviceContext = platform::getDrawable(w.window);
  if (w.deviceContext == nullptr) return giveBack();

  // 6. Pixel format.
  const int chosen = platform::choosePixelFormat(w.deviceContext, format);
  if (chosen == 0) return giveBack();
  if (!platform::setPixelFormat(w.deviceContext, chosen, format)) return giveBack();

  // 7. The GL context, current on this thread.
  w.renderContext = platform::createContext(w.deviceContext);
  if (w.renderContext == nullptr) return giveBack();
  if (!platform::makeCurrent(w.deviceContext, w.renderContext)) {
    platform::deleteContext(w.renderContext);
    w.renderContext = nullptr;
    return giveBack();
  }
  platform::setSwapInterval(verticalSyncInterval());  // refused: frames as fast as drawn

  // 8. Show it, fit the projection, forget keys held before. Where the display switches
  // only with the window shown (SDL), a refusal there is the failed switch after all.
  if (!platform::showWindow(w.window) && w.isFullScreen == 1) {
    platform::showCursor(true);
    errorBox(kModeSwitchFailed);
    w.isFullScreen = 0;
  }
  w.isVisible = 1;
  reshape(w.width, w.height);
  *w.keys = KeyTable{};
  return true;
}

int verticalSyncInterval() {
  const char* setting = std::getenv("ZENTRIVO_VSYNC");
  return setting != nullptr && std::strcmp(setting, "0") == 0 ? 0 : 1;
}

bool destroyAppWindow(AppWindow& w) {
  if (w.window != nullptr) {
    if (w.deviceContext != nullptr) {
      platform::makeCurrent(w.deviceContext, nullptr);
      if (w.renderContext != nullptr) {
        platform::deleteContext(w.renderContext);
        w.renderContext = nullptr;
      }
      platform::releaseDrawable(w.window, w.deviceContext);
      w.deviceContext = nullptr;
    }
    platform::destroyWindow(w.window);
    w.window = nullptr;
  }
  if (w.isFullScreen) {
    platform::restoreDisplayMode();
    platform::showCursor(true);
  }
  return true;
}

void requestQuit(AppWindow& w) {
  platform::postMessage(w.window, platform::kMessageQuit, 0, 0);
  keepRunning = 0;
}

void requestFullscreenToggle(AppWindow& w) {
  platform::postMessage(w.window, kMessageToggleFullscreen, 0, 0);
}

}  // namespace app
