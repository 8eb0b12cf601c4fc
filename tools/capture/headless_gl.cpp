#include "tools/capture/headless_gl.h"

#include <cstdlib>

namespace capture {

bool HeadlessGL::open() {
  // Always headless: the capture must not depend on a display being present.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Mesa caps every context at the version MESA_GL_VERSION_OVERRIDE names, and EGL refuses
  // the context the capture asks for under a cap like 1.1 (the read-back needs GL 2.1);
  // people keep it set for old programs. The pictures do not depend on it: the renderer
  // gets its own full context (and so do the parallel renderers this process starts).
  unsetenv("MESA_GL_VERSION_OVERRIDE");
  if (!platform::createOffscreenGL(gl_, kFrameWidth, kFrameHeight)) {
    error_ = std::string("cannot make a headless GL context: ") + platform::lastError();
    return false;
  }
  return true;
}

void HeadlessGL::swap() {
  if (gl_.drawable != nullptr) platform::swapBuffers(gl_.drawable);
}

HeadlessGL::~HeadlessGL() {
  if (gl_.context != nullptr) platform::destroyOffscreenGL(gl_);
}

}  // namespace capture
