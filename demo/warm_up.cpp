// Every later scene's passes, drawn once with no fragment written.
#include "demo/warm_up.h"

#include <GL/gl.h>

#include "demo/anaglyph_mode.h"
#include "demo/schedule.h"
#include "render/demo_context.h"
#include "scenes/landscape.h"

namespace {
// The windows whose first frame comes at a cut and whose drawing can be undone.
constexpr SceneWindow kWarmed[] = {SceneWindow::Landscape, SceneWindow::Ring,
                                   SceneWindow::Greetings, SceneWindow::Finale};

void pushMatrices() {
  for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
    glMatrixMode(mode);
    glPushMatrix();
  }
}

void popMatrices() {
  for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
    glMatrixMode(mode);
    glPopMatrix();
  }
}
}  // namespace

void warmUpScenes() {
  DemoContext& context = demoContext();
  const StereoCamera camera = context.camera;
  const LandscapeState landscape = landscapeState();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  pushMatrices();

  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  // The eyes a frame draws: eye 1, and eye 0 in anaglyph mode (its own colour mask).
  const int lastEye = anaglyphMode == 1 ? 0 : 1;
  for (SceneWindow window : kWarmed) {
    for (int eye = 1; eye >= lastEye; --eye) {
      context.setRenderTargetViewport();
      drawScheduledScene(ScheduledScene{window, 0.0f}, context, eye);
    }
  }

  popMatrices();
  glPopAttrib();
  landscapeState() = landscape;
  context.camera = camera;
}
