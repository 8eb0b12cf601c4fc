// Every later scene's passes, drawn once with no fragment written.
#include "demo/warm_up.h"

#include <GL/gl.h>

#include "demo/anaglyph_mode.h"
#include "demo/schedule.h"
#include "render/demo_context.h"
#include "scenes/landscape.h"

namespace demo {

namespace {
// The spans whose first frame comes at a cut and whose drawing can be undone.
constexpr SceneSpan kWarmed[] = {SceneSpan::Landscape, SceneSpan::Ring, SceneSpan::Greetings,
                                 SceneSpan::Finale};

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
  render::DemoContext& context = render::demoContext();
  const render::StereoCamera camera = context.camera;
  const scenes::LandscapeState landscape = scenes::landscapeState();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  pushMatrices();

  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  // The eyes a frame draws: the left, and the right in anaglyph mode (its own colour mask).
  const bool anaglyph = anaglyphMode == 1;
  for (SceneSpan span : kWarmed) {
    for (render::Eye eye : {render::Eye::kLeft, render::Eye::kRight}) {
      if (eye == render::Eye::kRight && !anaglyph) break;
      context.setRenderTargetViewport();
      drawScheduledScene(ScheduledScene{span, 0.0f}, context, eye);
    }
  }

  popMatrices();
  glPopAttrib();
  scenes::landscapeState() = landscape;
  context.camera = camera;
}

}  // namespace demo
