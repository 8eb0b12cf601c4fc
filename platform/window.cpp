// The window layer's front, the same on every system: the window-class registry, the steps
// of making a window with the failures tests can ask for, and the counts of what is alive.
// The system's own calls are the backend's (backend.h, native::).
#include "platform/window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {
namespace {

// A registered class: what the front knows of it and the system's name for it.
struct ClassRecord {
  std::string name;
  WindowProcedure procedure = nullptr;
  void* instance = nullptr;
  uintptr_t nativeClass = 0;
};

std::vector<ClassRecord> classes;
int windowsAlive = 0;
int drawablesAlive = 0;
int contextsAlive = 0;

const ClassRecord* findClass(const char* name) {
  for (const ClassRecord& c : classes) {
    if (name != nullptr && c.name == name) return &c;
  }
  return nullptr;
}

// True when a test made the step fail, with what lastError() then says. The shipped
// programs are built without the seams: there nothing fails but by the system's answer.
bool refusedByTest(testing::Step step) {
  if constexpr (detail::kTestHooks) {
    if (!detail::stepFails(step)) return false;
    switch (step) {
      case testing::Step::RegisterClass:
        detail::setError("class registration refused (test hook)");
        break;
      case testing::Step::CreateWindow:
        detail::setError("window creation refused (test hook)");
        break;
      case testing::Step::GetDrawable:
        detail::setError("drawable refused (test hook)");
        break;
      case testing::Step::CreateContext:
        detail::setError("GL context refused (test hook)");
        break;
      default:
        break;
    }
    return true;
  } else {
    static_cast<void>(step);
    return false;
  }
}
}  // namespace

namespace detail {
WindowProcedure classProcedure(uintptr_t nativeClass) {
  for (const ClassRecord& c : classes) {
    if (c.nativeClass == nativeClass) return c.procedure;
  }
  return nullptr;
}

void countWindow(int change) { windowsAlive += change; }
}  // namespace detail

// ---- classes ---------------------------------------------------------------------------

bool registerClass(const WindowClass& windowClass) {
  if (refusedByTest(testing::Step::RegisterClass)) return false;
  if (windowClass.name == nullptr || windowClass.procedure == nullptr ||
      findClass(windowClass.name) != nullptr) {
    detail::setError("class missing its name or procedure, or already registered");
    return false;
  }
  uintptr_t nativeClass = 0;
  if (!native::registerClass(windowClass, nativeClass)) return false;
  classes.push_back({windowClass.name, windowClass.procedure, windowClass.instance, nativeClass});
  return true;
}

bool unregisterClass(const char* name, void* instance) {
  auto it = std::find_if(classes.begin(), classes.end(), [&](const ClassRecord& c) {
    return name != nullptr && c.name == name && c.instance == instance;
  });
  if (it == classes.end() || !native::unregisterClass(name, instance)) return false;
  classes.erase(it);
  return true;
}

// ---- windows ---------------------------------------------------------------------------

Window* createWindow(const WindowCreation& creation) {
  if (refusedByTest(testing::Step::CreateWindow)) return nullptr;
  const ClassRecord* windowClass = findClass(creation.className);
  if (windowClass == nullptr) {
    detail::setError("no window class of that name");
    return nullptr;
  }
  return native::createWindow(creation, windowClass->procedure);
}

void destroyWindow(Window* window) { native::destroyWindow(window); }

bool showWindow(Window* window) {
  if constexpr (detail::kTestHooks) {
    if (detail::stepFails(testing::Step::FullscreenShow)) {
      const bool switched = native::showWindow(window, true);
      if (!switched) detail::setError("fullscreen switch refused (test hook)");
      return switched;
    }
  }
  return native::showWindow(window, false);
}

// ---- drawables, pixel formats, GL contexts ------------------------------------------------

Drawable* getDrawable(Window* window) {
  if (refusedByTest(testing::Step::GetDrawable)) return nullptr;
  Drawable* drawable = native::getDrawable(window);
  if (drawable != nullptr) ++drawablesAlive;
  return drawable;
}

void releaseDrawable(Window* window, Drawable* drawable) {
  if (native::releaseDrawable(window, drawable)) --drawablesAlive;
}

int choosePixelFormat(Drawable* drawable, const PixelFormat& request) {
  if (refusedByTest(testing::Step::ChoosePixelFormat)) return 0;
  return native::choosePixelFormat(drawable, request);
}

bool setPixelFormat(Drawable* drawable, int format, const PixelFormat& request) {
  if (refusedByTest(testing::Step::SetPixelFormat)) return false;
  return native::setPixelFormat(drawable, format, request);
}

GLContext* createContext(Drawable* drawable) {
  if (refusedByTest(testing::Step::CreateContext)) return nullptr;
  GLContext* context = native::createContext(drawable);
  if (context != nullptr) ++contextsAlive;
  return context;
}

bool makeCurrent(Drawable* drawable, GLContext* context) {
  // Making no context current is an undo, which never fails.
  if (context != nullptr && refusedByTest(testing::Step::MakeCurrent)) return false;
  return native::makeCurrent(drawable, context);
}

void deleteContext(GLContext* context) {
  if (context != nullptr && native::deleteContext(context)) --contextsAlive;
}

// ---- resources alive ------------------------------------------------------------------------

int liveWindowCount() { return windowsAlive; }
int liveDrawableCount() { return drawablesAlive; }
int liveContextCount() { return contextsAlive; }

}  // namespace platform
