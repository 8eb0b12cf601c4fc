#include "scenes/viewer_light.h"

#include <GL/gl.h>

void setViewerLight() {
  const GLfloat ambient[4] = {0.35f, 0.35f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}
