// The greetings scene: the cube field under a camera flying through it.
#include "scenes/greetings.h"

#include <GL/gl.h>

#include <cmath>

#include "render/demo_context.h"
#include "scenes/cube_field.h"

namespace scenes {

// Draws the cube field with these logos in turn, from a camera placed by localTime alone.
// buildCubes() must run first, as it fills the display list and placements used here.
const char* const kGreetingLogos[kGreetingLogoCount] = {"murvo",  "halvetri", "zub",
                                                        "pomeru", "trelbik",  "wek"};

void drawGreetings(float localTime, render::DemoContext& context, render::Eye eye) {
  render::StereoCamera& camera = context.camera;
  // Eye and target shift together, keeping the view along -z: at localTime 3 they stand at z -5
  // and -6.
  camera.setPosition(0.0f, 0.0f, 1.0f - 2.0f * localTime);
  camera.setEyeOffset(0.01f);
  camera.setTarget(0.0f, 0.0f, -2.0f * localTime);
  camera.setFov(90.0f);
  camera.apply(eye);

  glEnable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);

  GLuint logos[kGreetingLogoCount];
  for (int i = 0; i < kGreetingLogoCount; ++i) logos[i] = context.textureId(kGreetingLogos[i]);

  for (int c = 0; c < kCubeCount; ++c) {
    const render::Vec4& position = cubePositions[c];
    const render::Vec4& axis = cubeAxes[c];
    glBindTexture(GL_TEXTURE_2D, logos[c % kGreetingLogoCount]);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    // The sine takes c as radians, so cube 0 never turns, cube 1 turns about 37.9 degrees per
    // second and cube 4 turns backwards. glRotatef normalises the axis.
    glRotatef(static_cast<float>(45.0 * localTime * std::sin(static_cast<double>(c))), axis.x, axis.y,
              axis.z);
    glCallList(cubeList);
    glPopMatrix();
  }
}

}  // namespace scenes
