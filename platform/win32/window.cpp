// Window classes, windows, device contexts, pixel formats and WGL contexts over Win32.
#include "platform/window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/internal.h"

// After windows.h, which it needs.
#include <GL/gl.h>

namespace platform {
namespace {

// A registered class: the system's atom and the procedure our messages go to.
struct ClassRecord {
  ATOM atom = 0;
  WindowProcedure procedure = nullptr;
};

std::vector<ClassRecord> classes;
int windowsAlive = 0;
int drawablesAlive = 0;
int contextsAlive = 0;

// The class procedure of every class of ours: hands each message to the procedure the
// class was registered with. WM_CREATE carries the creation parameter itself as lParam.
LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) ++windowsAlive;
  if (message == WM_NCDESTROY) --windowsAlive;
  const auto atom = static_cast<ATOM>(GetClassLongPtrA(window, GCW_ATOM));
  auto it = std::find_if(classes.begin(), classes.end(),
                         [atom](const ClassRecord& c) { return c.atom == atom; });
  if (it == classes.end()) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_CREATE) {
    lParam = reinterpret_cast<LPARAM>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
  }
  return it->procedure(detail::handle(window), message, wParam, lParam);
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

// A function of the driver's WGL extensions, or null (through the generic function type,
// the one cast between function types C++ compilers accept without a word).
template <typename Function>
Function wglFunction(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}
}  // namespace

// ---- classes ---------------------------------------------------------------------------

bool registerClass(const WindowClass& windowClass) {
  if (detail::stepFails(testing::Step::RegisterClass)) {
    detail::setError("class registration refused (test hook)");
    return false;
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  wc.lpfnWndProc = classProcedure;
  wc.hInstance = static_cast<HINSTANCE>(windowClass.instance);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE);
  wc.lpszClassName = windowClass.name;
  const ATOM atom = windowClass.procedure != nullptr ? RegisterClassExA(&wc) : 0;
  if (atom == 0) {
    detail::setSystemError("RegisterClassExA");
    return false;
  }
  classes.push_back({atom, windowClass.procedure});
  return true;
}

bool unregisterClass(const char* name, void* instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  const ATOM atom =
      static_cast<ATOM>(GetClassInfoExA(static_cast<HINSTANCE>(instance), name, &wc));
  if (atom == 0 || !UnregisterClassA(name, static_cast<HINSTANCE>(instance))) return false;
  std::erase_if(classes, [atom](const ClassRecord& c) { return c.atom == atom; });
  return true;
}

// ---- windows ---------------------------------------------------------------------------

void adjustWindowRect(int& width, int& height, uint32_t style, uint32_t exStyle) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
}

Window* createWindow(const WindowCreation& creation) {
  if (detail::stepFails(testing::Step::CreateWindow)) {
    detail::setError("window creation refused (test hook)");
    return nullptr;
  }
  HWND window = CreateWindowExA(creation.exStyle, creation.className, creation.title,
                                creation.style, 0, 0, creation.width, creation.height, nullptr,
                                nullptr, static_cast<HINSTANCE>(creation.instance),
                                creation.createParam);
  if (window == nullptr) detail::setSystemError("CreateWindowExA");
  return detail::handle(window);
}

void destroyWindow(Window* window) { DestroyWindow(detail::hwnd(window)); }

bool showWindow(Window* window) {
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

// ---- device contexts and WGL -------------------------------------------------------------

Drawable* getDrawable(Window* window) {
  if (detail::stepFails(testing::Step::GetDrawable)) {
    detail::setError("device context refused (test hook)");
    return nullptr;
  }
  HDC dc = GetDC(detail::hwnd(window));
  if (dc == nullptr) {
    detail::setSystemError("GetDC");
    return nullptr;
  }
  ++drawablesAlive;
  return reinterpret_cast<Drawable*>(dc);
}

void releaseDrawable(Window* window, Drawable* drawable) {
  if (ReleaseDC(detail::hwnd(window), detail::hdc(drawable)) != 0) --drawablesAlive;
}

int choosePixelFormat(Drawable* drawable, const PixelFormat& request) {
  if (detail::stepFails(testing::Step::ChoosePixelFormat)) return 0;
  const PIXELFORMATDESCRIPTOR pfd = describe(request);
  const int format = ChoosePixelFormat(detail::hdc(drawable), &pfd);
  if (format == 0) detail::setSystemError("ChoosePixelFormat");
  return format;
}

bool setPixelFormat(Drawable* drawable, int format, const PixelFormat& request) {
  if (detail::stepFails(testing::Step::SetPixelFormat)) return false;
  const PIXELFORMATDESCRIPTOR pfd = describe(request);
  if (!SetPixelFormat(detail::hdc(drawable), format, &pfd)) {
    detail::setSystemError("SetPixelFormat");
    return false;
  }
  return true;
}

GLContext* createContext(Drawable* drawable) {
  if (detail::stepFails(testing::Step::CreateContext)) {
    detail::setError("GL context refused (test hook)");
    return nullptr;
  }
  HGLRC context = wglCreateContext(detail::hdc(drawable));
  if (context == nullptr) {
    detail::setSystemError("wglCreateContext");
    return nullptr;
  }
  ++contextsAlive;
  return reinterpret_cast<GLContext*>(context);
}

bool makeCurrent(Drawable* drawable, GLContext* context) {
  if (context != nullptr && detail::stepFails(testing::Step::MakeCurrent)) return false;
  if (!wglMakeCurrent(detail::hdc(drawable), detail::hglrc(context))) {
    detail::setSystemError("wglMakeCurrent");
    return false;
  }
  return true;
}

void deleteContext(GLContext* context) {
  if (context == nullptr) return;
  if (wglGetCurrentContext() == detail::hglrc(context)) wglMakeCurrent(nullptr, nullptr);
  if (wglDeleteContext(detail::hglrc(context))) --contextsAlive;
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

// ---- resources alive ------------------------------------------------------------------------

int liveWindowCount() { return windowsAlive; }
int liveDrawableCount() { return drawablesAlive; }
int liveContextCount() { return contextsAlive; }

}  // namespace platform
