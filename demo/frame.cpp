// Frame composition: the eye passes into their render targets, the additive
// composition, the closing pictures and the state left for the next frame.
#include "demo/frame.h"

#include <GL/gl.h>

#include "demo/anaglyph_mode.h"
#include "demo/schedule.h"
#include "render/demo_context.h"
#include "services/music_clock.h"

namespace demo {

namespace {

// Lets the clear after a pass's copy reach every channel. A pass writes only the
// channels of its eye's mask; the others still hold the frame's clear, which is black
// (every clear colour the piece sets is black in red, green and blue), so the clear
// leaves exactly the bytes of a clear of the pass's channels alone. llvmpipe clears
// all channels at once, but a masked clear is a quad drawn over the whole screen.
void unmaskForTheClear() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

}  // namespace

// Draws one frame at the music's current position.
bool drawFrame() { return drawFrameWith(drawScheduledScene); }

// The eye passes of drawFrameWith, each stepping what its pass would carry on.
void stepFrame() {
  const float t = static_cast<float>(services::musicTime());
  const ScheduledScene scene = scheduleAt(t);
  stepScheduledScene(scene);
  if (anaglyphMode == 1) stepScheduledScene(scene);
}

// The frame's order around whatever each eye pass draws.
bool drawFrameWith(FramePass pass) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  const float t = static_cast<float>(services::musicTime());
  render::DemoContext& context = render::demoContext();
  const ScheduledScene scene = scheduleAt(t);
  const bool anaglyph = anaglyphMode == 1;

  context.setRenderTargetViewport();
  pass(scene, context, render::Eye::kLeft);
  unmaskForTheClear();
  context.copyToTarget("rtt1");
  if (anaglyph) {
    context.setRenderTargetViewport();
    pass(scene, context, render::Eye::kRight);
    unmaskForTheClear();
    context.copyToTarget("rtt0");
  }

  // Composition adds the eyes onto the cleared letterbox.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const float fade = fadeAt(t);
  glColor3f(fade, fade, fade);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_ONE, GL_ONE);
  if (anaglyph) context.drawOverlay("rtt0");
  context.drawOverlay("rtt1");

  const float flicker = flickerAt(t, fade);
  glColor3f(flicker, flicker, flicker);
  if (const char* picture = closingPictureAt(t)) context.drawOverlay(picture);

  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, context.textureId("particle"));
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_ONE, GL_ONE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glColor3f(0.23f, 1.0f, 1.0f);
  context.endFrame();
  glFlush();
  return quitDueAt(t);
}

}  // namespace demo
