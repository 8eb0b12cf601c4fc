// The pass lit from the viewer that the intro and the ring draw in.
#include "scenes/viewer_light.h"

#include <GL/gl.h>

namespace scenes {

// The state both scenes start from, and their light, placed before their camera moves.
void beginViewerLitPass() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glPushMatrix();
  glColor3f(1.0f, 1.0f, 1.0f);

  const GLfloat ambient[4] = {0.35f, 0.35f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}

// Back to the modelview the pass found, unlit.
void endViewerLitPass() {
  glPopMatrix();
  glDisable(GL_LIGHTING);
}

}  // namespace scenes
