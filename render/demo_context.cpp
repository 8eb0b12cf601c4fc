// The context's life: construction in its fixed order, member-by-member
// assignment, the stereo switch, the end of a frame and the process-wide instance.
#include "render/demo_context.h"

#include "render/render_targets.h"
#include "services/init_order.h"

// Camera defaults, then the render targets (GL work only with a current context).
DemoContext::DemoContext() {
  names.clear();
  textureCount = 0;
  aspect = 1.3334f;
  camera.setPosition(0.0f, 0.0f, 2.0f);
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, 0.0f, 0.0f);
  camera.setFov(90.0f);
  createRenderTargets(*this);
}

// Copies every member; GL names are copied as numbers, nothing is made or deleted.
DemoContext& DemoContext::operator=(const DemoContext& other) {
  if (this == &other) return *this;
  camera = other.camera;
  aspect = other.aspect;
  textureCount = other.textureCount;
  for (int32_t i = 0; i < kTextureSlotCount; ++i) slots[i] = other.slots[i];
  names.clear();
  for (const auto& entry : other.names) names.insert(entry);
  return *this;
}

// Hands the anaglyph answer to the camera.
void DemoContext::setStereo(bool on) { camera.setStereo(on); }

// All colour channels writable again, so the next frame's clear reaches them all.
void DemoContext::endFrame() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

namespace {
// Built during static construction, before any GL context: its render targets are
// not real until start-up replaces it.
DemoContext globalContext ZENTRIVO_INIT_ORDER(init_order::kDemoContext);
}  // namespace

// The process-wide context.
DemoContext& demoContext() { return globalContext; }
