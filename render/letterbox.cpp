// The letterbox viewport on the 800 by 600 screen.
#include "render/letterbox.h"

#include <GL/gl.h>

namespace render {

namespace {
constexpr double kScreenWidth = 800.0;
constexpr double kScreenHeight = 600.0;
}  // namespace

void Letterbox::setLetterbox(float width, float height) {
  aspect = width / height;
  applyLetterbox();
}

// Wide aspects fill the screen's width, narrow ones (below 1) its height.
void Letterbox::applyLetterbox() const {
  double vw = 0.0;
  double vh = 0.0;
  if (aspect >= 1.0f) {
    vw = kScreenWidth;
    vh = kScreenWidth / static_cast<double>(aspect);
  } else {
    vh = kScreenHeight;
    vw = kScreenHeight * static_cast<double>(aspect);
  }
  glViewport(static_cast<GLint>((kScreenWidth - vw) * 0.5),
             static_cast<GLint>((kScreenHeight - vh) * 0.5), static_cast<GLsizei>(vw),
             static_cast<GLsizei>(vh));
}

}  // namespace render
