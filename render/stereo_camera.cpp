// The stereo camera: setters store, apply() turns the stored view into GL state.
#include "render/stereo_camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace render {

// Only stereo is set here; the context's constructor sets the rest.
StereoCamera::StereoCamera() : stereo(true) {}

// Vertical field of view in degrees.
void StereoCamera::setFov(float degrees) { fov = degrees; }

// The point looked at.
void StereoCamera::setTarget(float x, float y, float z) {
  target[0] = x;
  target[1] = y;
  target[2] = z;
}

// The camera position (between the two eyes in stereo).
void StereoCamera::setPosition(float x, float y, float z) {
  position[0] = x;
  position[1] = y;
  position[2] = z;
}

// How far each eye moves along world X in stereo.
void StereoCamera::setEyeOffset(float offset) { eyeOffset = offset; }

void StereoCamera::setStereo(bool on) { stereo = on; }

// Loads this eye's look-at modelview and the square perspective, and sets the
// pass's colour mask. Leaves GL_MODELVIEW current.
void StereoCamera::apply(Eye eye) const {
  glLoadIdentity();

  // The centre moves against the eye, so the lines of sight cross halfway.
  double shift = 0.0;
  if (stereo) shift = eye == Eye::kLeft ? -static_cast<double>(eyeOffset) : static_cast<double>(eyeOffset);
  const double eyeX = static_cast<double>(position[0]) + shift;
  const double centreX = static_cast<double>(target[0]) - shift;
  gluLookAt(eyeX, position[1], position[2], centreX, target[1], target[2], 0.0, 1.0, 0.0);

  if (!stereo) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  } else if (eye == Eye::kLeft) {
    glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
  } else {
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
  }

  // The push and pop keep the look-at matrix across the projection set-up.
  glPushMatrix();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fov, 1.0, static_cast<double>(0.1f), 10000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPopMatrix();
}

}  // namespace render
