// The Win32 backend's window classes, windows, device contexts, pixel formats and WGL
// contexts (the front, platform/window.cpp, keeps the classes, the counts and the seams).
#include "platform/window.h"

#include <string>

#include "platform/win32/internal.h"

// After windows.h, which it needs.
#include <GL/gl.h>

namespace platform {
namespace {

// The class procedure of every class of ours: hands each message to the procedure the
// class was registered with. WM_CREATE carries the creation parameter itself as lParam.
LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) detail::countWindow(+1);
  if (message == WM_NCDESTROY) {
    detail::windowGone(window);
    detail::countWindow(-1);
  }
  if (message == WM_ACTIVATEAPP) detail::programActivated(window, wParam != FALSE);
  const WindowProcedure procedure =
      detail::classProcedure(static_cast<ATOM>(GetClassLongPtrA(window, GCW_ATOM)));
  if (procedure == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_CREATE) {
    lParam = reinterpret_cast<LPARAM>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
  }
  return procedure(detail::handle(window), message, wParam, lParam);
}

// The framebuffer request as the system's descriptor.
PIXELFORMATDESCRIPTOR describe(const PixelFormat& request) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL |
                (request.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
  pfd.iPixelType = request.rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
  pfd.cColorBits = static_cast<BYTE>(request.colorBits);
  pfd.cDepthBits = static_cast<BYTE>(request.depthBits);
  pfd.cStencilBits = static_cast<BYTE>(request.stencilBits);
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// The program's own icon resource (app/windows/zentrivo.rc.in).
constexpr WORD kProgramIconResource = 1;

// The program's icon for the window, large (Alt+Tab) and small (title bar, taskbar), at the
// sizes the system uses; shared icons, which the system keeps. None without the resource.
void giveProgramIcon(HWND window, HINSTANCE instance) {
  const struct {
    WPARAM kind;
    int metric;
  } sizes[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
  for (const auto& size : sizes) {
    const int pixels = GetSystemMetrics(size.metric);
    HANDLE icon = LoadImageA(instance, MAKEINTRESOURCEA(kProgramIconResource), IMAGE_ICON, pixels,
                             pixels, LR_SHARED);
    if (icon != nullptr) SendMessageA(window, WM_SETICON, size.kind, reinterpret_cast<LPARAM>(icon));
  }
}

// A function of the driver's WGL extensions, or null (through the generic function type,
// the one cast between function types C++ compilers accept without a word).
template <typename Function>
Function wglFunction(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}
}  // namespace

// ---- classes ---------------------------------------------------------------------------

bool native::registerClass(const WindowClass& windowClass, uintptr_t& nativeClass) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  wc.lpfnWndProc = classProcedure;
  wc.hInstance = static_cast<HINSTANCE>(windowClass.instance);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE);
  wc.lpszClassName = windowClass.name;
  const ATOM atom = RegisterClassExA(&wc);
  if (atom == 0) {
    detail::setSystemError("RegisterClassExA");
    return false;
  }
  nativeClass = atom;
  return true;
}

bool native::unregisterClass(const char* name, void* instance) {
  return UnregisterClassA(name, static_cast<HINSTANCE>(instance)) != FALSE;
}

// ---- windows ---------------------------------------------------------------------------

void adjustWindowRect(int& width, int& height, uint32_t style, uint32_t exStyle) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
}

// The class procedure finds the window's procedure by its class.
Window* native::createWindow(const WindowCreation& creation, WindowProcedure) {
  HWND window = CreateWindowExA(creation.exStyle, creation.className, creation.title,
                                creation.style, 0, 0, creation.width, creation.height, nullptr,
                                nullptr, static_cast<HINSTANCE>(creation.instance),
                                creation.createParam);
  if (window == nullptr) {
    detail::setSystemError("CreateWindowExA");
  } else {
    giveProgramIcon(window, static_cast<HINSTANCE>(creation.instance));
  }
  return detail::handle(window);
}

void native::destroyWindow(Window* window) {
  detail::windowEnding(detail::hwnd(window));  // its deactivation on the way is no switch away
  DestroyWindow(detail::hwnd(window));
}

// The display was switched before the window was made (display.cpp).
bool native::showWindow(Window* window, bool) {
  ShowWindow(detail::hwnd(window), SW_NORMAL);
  return true;
}

void setUserData(Window* window, void* data) {
  SetWindowLongPtrA(detail::hwnd(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void* userData(Window* window) {
  return reinterpret_cast<void*>(GetWindowLongPtrA(detail::hwnd(window), GWLP_USERDATA));
}

void clientSize(Window* window, int& width, int& height) {
  RECT rect{};
  GetClientRect(detail::hwnd(window), &rect);
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
}

const char* windowTitle(Window* window) {
  static thread_local char title[256];
  GetWindowTextA(detail::hwnd(window), title, sizeof title);
  return title;
}

void* nativeWindow(Window* window) { return detail::hwnd(window); }

// Each window takes the program's icon resource itself (createWindow).
void setProgramIcon(const IconPicture&) {}

// ---- device contexts and WGL -------------------------------------------------------------

Drawable* native::getDrawable(Window* window) {
  HDC dc = GetDC(detail::hwnd(window));
  if (dc == nullptr) detail::setSystemError("GetDC");
  return reinterpret_cast<Drawable*>(dc);
}

bool native::releaseDrawable(Window* window, Drawable* drawable) {
  return ReleaseDC(detail::hwnd(window), detail::hdc(drawable)) != 0;
}

int native::choosePixelFormat(Drawable* drawable, const PixelFormat& request) {
  const PIXELFORMATDESCRIPTOR pfd = describe(request);
  const int format = ChoosePixelFormat(detail::hdc(drawable), &pfd);
  if (format == 0) detail::setSystemError("ChoosePixelFormat");
  return format;
}

bool native::setPixelFormat(Drawable* drawable, int format, const PixelFormat& request) {
  const PIXELFORMATDESCRIPTOR pfd = describe(request);
  if (!SetPixelFormat(detail::hdc(drawable), format, &pfd)) {
    detail::setSystemError("SetPixelFormat");
    return false;
  }
  return true;
}

GLContext* native::createContext(Drawable* drawable) {
  HGLRC context = wglCreateContext(detail::hdc(drawable));
  if (context == nullptr) detail::setSystemError("wglCreateContext");
  return reinterpret_cast<GLContext*>(context);
}

bool native::makeCurrent(Drawable* drawable, GLContext* context) {
  if (!wglMakeCurrent(detail::hdc(drawable), detail::hglrc(context))) {
    detail::setSystemError("wglMakeCurrent");
    return false;
  }
  return true;
}

bool native::deleteContext(GLContext* context) {
  if (wglGetCurrentContext() == detail::hglrc(context)) wglMakeCurrent(nullptr, nullptr);
  return wglDeleteContext(detail::hglrc(context)) != FALSE;
}

bool glContextCurrent() { return wglGetCurrentContext() != nullptr; }

bool swapBuffers(Drawable* drawable) { return SwapBuffers(detail::hdc(drawable)) != FALSE; }

bool setSwapInterval(int interval) {
  // The driver's WGL extensions, from whichever of the two lists it offers; GL's own list
  // names them too on older drivers.
  using ExtensionsOfDc = const char*(WINAPI*)(HDC);
  using Extensions = const char*(WINAPI*)();
  using SwapInterval = BOOL(WINAPI*)(int);
  std::string listed;
  if (auto ofDc = wglFunction<ExtensionsOfDc>("wglGetExtensionsStringARB")) {
    if (const char* names = ofDc(wglGetCurrentDC())) listed = names;
  } else if (auto all = wglFunction<Extensions>("wglGetExtensionsStringEXT")) {
    if (const char* names = all()) listed = names;
  }
  if (listed.empty()) {
    if (const auto* names = glGetString(GL_EXTENSIONS)) listed = reinterpret_cast<const char*>(names);
  }
  if ((" " + listed + " ").find(" WGL_EXT_swap_control ") == std::string::npos) return false;
  const auto swapInterval = wglFunction<SwapInterval>("wglSwapIntervalEXT");
  return swapInterval != nullptr && swapInterval(interval) != FALSE;
}

}  // namespace platform
