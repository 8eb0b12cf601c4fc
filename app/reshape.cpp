// Fitting viewport and projection to a client area.
#include <GL/gl.h>
#include <GL/glu.h>

#include "app/app_window.h"

namespace app {

void reshape(int width, int height) {
  if (height == 0) height = 1;  // a window shrunk to no height would divide by zero
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace app
