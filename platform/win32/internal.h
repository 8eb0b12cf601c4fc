// The Win32 backend's handles: a platform handle is the system's own handle (Window* is
// the HWND, Drawable* the HDC, GLContext* the HGLRC), so every call is the system's call
// on the system's value. Shared by the backend's sources only.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/backend.h"
#include "platform/window.h"

namespace platform::detail {

inline HWND hwnd(Window* window) { return reinterpret_cast<HWND>(window); }
inline Window* handle(HWND window) { return reinterpret_cast<Window*>(window); }
inline HDC hdc(Drawable* drawable) { return reinterpret_cast<HDC>(drawable); }
inline HGLRC hglrc(GLContext* context) { return reinterpret_cast<HGLRC>(context); }

// Records the failure of a system call with the system's text for its last error.
void setSystemError(const char* call);

// The mode the display was last asked for (display.cpp), for a fullscreen window coming
// back to it.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};
DisplayMode askedDisplayMode();

// A top-level window of ours was activated or deactivated with its program (WM_ACTIVATEAPP),
// is about to be destroyed, or is gone (WM_NCDESTROY): a fullscreen window gives way to the
// program the viewer switched to, and comes back (fullscreen_focus.cpp).
void programActivated(HWND window, bool active);
void windowEnding(HWND window);
void windowGone(HWND window);

}  // namespace platform::detail
