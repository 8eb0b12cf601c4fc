// Windows and their GL contexts: the services the window record is built from. One set of
// functions with two backends: platform/win32/ (Win32 and WGL, each call the system's own)
// and platform/sdl/ (SDL2, for Linux). What both share (the class registry, the steps below
// with their seams, the counts of what is alive) is the front, window.cpp, over each
// backend's primitives (backend.h).
//
// A window is made in the steps of Win32: register a class (name + procedure), create the
// window (hidden), take its drawable (device context), choose and set a pixel format,
// create a GL context, make it current, show it. Each step can fail on its own (see
// test_hooks.h), and each has its undo: releaseDrawable, destroyWindow, deleteContext.
// Fullscreen is a display mode set beforehand (display.h) plus the popup style; a popup
// window made while the mode is set covers the display in that mode.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace platform {

struct Window;
struct Drawable;
struct GLContext;

// ---- video start ------------------------------------------------------------------

// Starts the video layer once per process. SDL: uses the driver SDL_VIDEODRIVER names,
// or else the first real display driver; it never falls back to the offscreen or dummy
// drivers by itself. False (with the reason in lastError()) when there is no display.
bool startVideo();

// The program instance windows and classes are made for (Win32: the module handle).
void* programInstance();

// The last failure of this layer, as text.
const char* lastError();

// Milliseconds since the layer started (wraps after 49 days, like a desktop tick count).
uint32_t tickCount();

// ---- window classes ----------------------------------------------------------------

struct WindowClass {
  const char* name = nullptr;
  WindowProcedure procedure = nullptr;
  void* instance = nullptr;
};

// Registers a class; false when the name is already taken or the class is incomplete.
bool registerClass(const WindowClass& windowClass);

// Unregisters a class; false when no class of that name and instance exists.
bool unregisterClass(const char* name, void* instance);

// ---- windows ----------------------------------------------------------------------

// Window styles: overlapped (title bar, frame, resizable) or popup (no frame).
constexpr uint32_t kStyleOverlapped = 0x00CF0000;
constexpr uint32_t kStylePopup = 0x80000000;
constexpr uint32_t kExStyleTopmost = 0x00000008;
constexpr uint32_t kExStyleAppWindow = 0x00040000;

struct WindowCreation {
  uint32_t exStyle = kExStyleAppWindow;
  const char* className = nullptr;
  const char* title = "";
  uint32_t style = kStyleOverlapped;
  int width = 0;   // outer size, frame included (SDL: the client size)
  int height = 0;
  void* instance = nullptr;
  void* createParam = nullptr;  // passed as lParam of kMessageCreate
};

// Widens a client rectangle to the outer size for the styles (Win32: AdjustWindowRectEx).
// SDL places the window manager's frame outside the size it is given, so there the size
// stays as it is.
void adjustWindowRect(int& width, int& height, uint32_t style, uint32_t exStyle);

// Creates a hidden window with an OpenGL surface; its procedure receives
// kMessageCreate before this returns. Null on failure.
Window* createWindow(const WindowCreation& creation);

// Destroys the window and drops its queued messages.
void destroyWindow(Window* window);

// Shows the window (restored); its procedure gets the size message (Win32: during the
// call; SDL: through the queue). False when a popup window made for a fullscreen mode could
// not switch the display (SDL sets modes per window, so only there can that happen): the
// window is then shown as a plain window and no mode is in force.
bool showWindow(Window* window);

// Per-window pointer for the procedure's own use.
void setUserData(Window* window, void* data);
void* userData(Window* window);

// Size of the window's drawable area in pixels.
void clientSize(Window* window, int& width, int& height);

// Title of the window.
const char* windowTitle(Window* window);

// The system's window behind a window (SDL_Window* or HWND), for code that needs it.
void* nativeWindow(Window* window);

// The program's own icon, which every window made from now on shows in its title bar, the
// task switcher and the taskbar. Win32: the program's icon resource (1, the one Explorer
// shows), given to each window large and small (WM_SETICON), since the window class has
// none; the picture here is not needed there. SDL: this picture (size by size pixels,
// straight RGBA, rows top first), kept by its address.
struct IconPicture {
  int size = 0;
  const uint8_t* rgba = nullptr;
};
void setProgramIcon(const IconPicture& picture);

// ---- drawables, pixel formats, GL contexts ------------------------------------------------

// The window's own drawable (like a device context); null on failure.
Drawable* getDrawable(Window* window);
// Gives back one drawable taken by getDrawable (each call takes one, as GetDC does).
void releaseDrawable(Window* window, Drawable* drawable);

// What the program asks of the framebuffer.
struct PixelFormat {
  bool doubleBuffer = true;
  bool rgba = true;
  int colorBits = 32;
  int depthBits = 16;
  int stencilBits = 0;
};

// Picks a format for the request; 0 when none fits (colour depth 16, 24 or 32 and an
// RGBA, double-buffered request). SDL gives every window the framebuffer startVideo asks
// for, the one the program requests (8 bits a channel, 16 depth bits, no stencil), since it
// picks it when the window is made: there the request is only checked.
int choosePixelFormat(Drawable* drawable, const PixelFormat& request);
// Fixes the drawable's format; false on failure or when it already has another one.
bool setPixelFormat(Drawable* drawable, int format, const PixelFormat& request);

// A legacy (compatibility profile) GL context for the drawable; null on failure.
GLContext* createContext(Drawable* drawable);
// Makes the context current on the calling thread (null context: none current).
bool makeCurrent(Drawable* drawable, GLContext* context);
// Deletes a context (made not current first when it is current).
void deleteContext(GLContext* context);

// True when a GL context is current on the calling thread (safe before any window exists,
// where GL calls themselves are not).
bool glContextCurrent();

// Shows the back buffer.
bool swapBuffers(Drawable* drawable);

// Asks the current context's swaps to wait for the display's vertical blank (interval 1)
// or not to (0): a call of the window system, not of GL. SDL: SDL_GL_SetSwapInterval;
// Win32: wglSwapIntervalEXT, where the driver lists WGL_EXT_swap_control. False when it
// is not offered or refused; nothing changes then.
bool setSwapInterval(int interval);

// ---- an offscreen context for tools ----------------------------------------------------

// A hidden 800 by 600 (or the given size) window with a current legacy GL context,
// for programs that render without showing anything (the capture tool, benchmarks).
// Run with SDL_VIDEODRIVER=offscreen to need no display at all (EGL on Mesa).
struct OffscreenGL {
  Window* window = nullptr;
  Drawable* drawable = nullptr;
  GLContext* context = nullptr;
};

// Makes the window and context and makes it current; false (everything given back,
// reason in lastError()) on failure.
bool createOffscreenGL(OffscreenGL& out, int width = 800, int height = 600);
// Gives back what createOffscreenGL made.
void destroyOffscreenGL(OffscreenGL& gl);

// ---- resources alive, for tests and leak checks ------------------------------------------

int liveWindowCount();
int liveDrawableCount();
int liveContextCount();

}  // namespace platform
