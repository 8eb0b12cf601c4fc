// The context's life (its defaults, its renewal, the process-wide instance) and the
// frame's operations on it: the stereo switch, the copies into the render targets,
// the overlays and the end of a frame.
#include "render/demo_context.h"

#include <GL/gl.h>

#include "render/render_targets.h"
#include "services/init_order.h"

namespace render {

DemoContext::DemoContext() { renew(); }

// Camera defaults, then the render targets (GL work only with a current context).
void DemoContext::renew() {
  names.clear();
  textureCount = 0;
  for (TextureSlot& slot : slots) slot = TextureSlot{};
  aspect = 1.3334f;
  camera = StereoCamera();
  camera.setPosition(0.0f, 0.0f, 2.0f);
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, 0.0f, 0.0f);
  camera.setFov(90.0f);
  createRenderTargets(*this);
}

void DemoContext::setStereo(bool on) { camera.setStereo(on); }

// All colour channels writable again, so the next frame's clear reaches them all.
void DemoContext::endFrame() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

// Scenes draw into the lower-left 512 by 512 square.
void DemoContext::setRenderTargetViewport() {
  glViewport(0, 0, kRenderTargetSize, kRenderTargetSize);
}

// The square goes into the named target; then the letterbox is set and the pass's
// channels and depth are cleared. Texturing stays on with the target bound.
void DemoContext::copyToTarget(std::string_view name) {
  glEnable(GL_TEXTURE_2D);
  const int32_t slot = slotIndex(name);
  if (slot >= 0) {
    glBindTexture(GL_TEXTURE_2D, slots[slot].glName);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kRenderTargetSize, kRenderTargetSize);
  }
  applyLetterbox();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A textured quad at depth -1 that fills the letterbox under the 90-degree
// projection of the last apply; JPEG pictures are flipped to stand upright.
void DemoContext::drawOverlay(std::string_view name) {
  const int32_t slot = slotIndex(name);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -1.0f);
  const float w = aspect * 0.8f;
  int f = 0;
  if (slot >= 0) {
    glBindTexture(GL_TEXTURE_2D, slots[slot].glName);
    glEnable(GL_TEXTURE_2D);
    f = slots[slot].flipped ? 1 : 0;
  }
  glBegin(GL_QUADS);
  glTexCoord2i(0, f);
  glVertex2f(-w, -1.0f);
  glTexCoord2i(0, 1 - f);
  glVertex2f(-w, 1.0f);
  glTexCoord2i(1, 1 - f);
  glVertex2f(w, 1.0f);
  glTexCoord2i(1, f);
  glVertex2f(w, -1.0f);
  glEnd();
  glPopMatrix();
}

namespace {
// Built during static construction, before any GL context: its render targets are
// not real until start-up renews it.
DemoContext globalContext ZENTRIVO_INIT_ORDER(services::init_order::kDemoContext);
}  // namespace

DemoContext& demoContext() { return globalContext; }

}  // namespace render
