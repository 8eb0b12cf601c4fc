#include "tools/capture/headless_gl.h"

#include <cstdlib>

#include "app/app_window.h"

namespace capture {

bool HeadlessGL::open() {
  // Always headless: the capture must not depend on a display being present.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!platform::createOffscreenGL(gl_, kFrameWidth, kFrameHeight)) {
    error_ = std::string("cannot make a headless GL context: ") + platform::lastError();
    return false;
  }
  return true;
}

void HeadlessGL::fill(AppWindow& window) const {
  window.window = gl_.window;
  window.deviceContext = gl_.drawable;
  window.renderContext = gl_.context;
}

void HeadlessGL::swap() {
  if (gl_.drawable != nullptr) platform::swapBuffers(gl_.drawable);
}

HeadlessGL::~HeadlessGL() {
  if (gl_.context != nullptr) platform::destroyOffscreenGL(gl_);
}

}  // namespace capture
