// A hidden window with a current GL context, made from the layer's own steps.
#include "platform/window.h"

namespace platform {
namespace {
constexpr const char* kOffscreenClass = "ZentrivoOffscreen";

// The offscreen window's procedure: everything goes to the default.
intptr_t offscreenProcedure(Window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return defaultProcedure(w, m, wp, lp);
}
}  // namespace

bool createOffscreenGL(OffscreenGL& out, int width, int height) {
  out = {};
  if (!startVideo()) return false;
  // Refused when already registered: the first registration holds.
  registerClass({kOffscreenClass, offscreenProcedure, programInstance()});
  WindowCreation creation;
  creation.className = kOffscreenClass;
  creation.title = "offscreen";
  creation.width = width;
  creation.height = height;
  creation.instance = programInstance();
  PixelFormat format;
  out.window = createWindow(creation);
  if (out.window == nullptr) return false;
  out.drawable = getDrawable(out.window);
  if (out.drawable != nullptr &&
      setPixelFormat(out.drawable, choosePixelFormat(out.drawable, format), format)) {
    out.context = createContext(out.drawable);
    if (out.context != nullptr && makeCurrent(out.drawable, out.context)) return true;
  }
  destroyOffscreenGL(out);
  return false;
}

void destroyOffscreenGL(OffscreenGL& gl) {
  if (gl.context != nullptr) {
    makeCurrent(gl.drawable, nullptr);
    deleteContext(gl.context);
  }
  if (gl.drawable != nullptr) releaseDrawable(gl.window, gl.drawable);
  if (gl.window != nullptr) destroyWindow(gl.window);
  gl = {};
}

}  // namespace platform
