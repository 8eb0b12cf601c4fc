// Render targets, the render-target viewport, the letterbox and the screen quad.
#include "render/render_targets.h"

#include <string>

#include "platform/window.h"
#include "render/demo_context.h"

namespace {
constexpr double kScreenWidth = 800.0;
constexpr double kScreenHeight = 600.0;
}  // namespace

// Slot 90 + k becomes "rtt" k: empty RGBA storage made once, filled by copies.
void createRenderTargets(DemoContext& context) {
  const bool live = platform::glContextCurrent();
  for (int32_t k = 0; k < kRenderTargetCount; ++k) {
    TextureSlot& slot = context.slots[kFirstRenderTargetSlot + k];
    slot.glName = 0;
    if (live) glGenTextures(1, &slot.glName);
    slot.width = kRenderTargetSize;
    slot.height = kRenderTargetSize;
    slot.flipped = false;
    if (!live) continue;
    glBindTexture(GL_TEXTURE_2D, slot.glName);
    // The piece shows a target only magnified (its 512 texels over the 4:3 letterbox,
    // 853 by 599 pixels), where GL samples with the magnification filter alone, so a
    // linear minification filter changes no pixel; with both filters alike llvmpipe
    // samples without working out a level of detail for every pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kRenderTargetSize, kRenderTargetSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  for (int32_t k = 0; k < kRenderTargetCount; ++k) {
    std::string name = "rtt";
    name += static_cast<char>('0' + k);
    context.names[name] = kFirstRenderTargetSlot + k;
  }
}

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

// Stores width / height as the letterbox aspect and applies it.
void DemoContext::setLetterbox(float width, float height) {
  aspect = width / height;
  applyLetterbox();
}

// Wide aspects fill the screen's width, narrow ones (below 1) its height.
void DemoContext::applyLetterbox() {
  double vw = 0.0;
  double vh = 0.0;
  if (aspect >= 1.0f) {
    vw = kScreenWidth;
    vh = kScreenWidth / static_cast<double>(aspect);
  } else {
    vh = kScreenHeight;
    vw = kScreenHeight * static_cast<double>(aspect);
  }
  glViewport(static_cast<GLint>((kScreenWidth - vw) * 0.5),
             static_cast<GLint>((kScreenHeight - vh) * 0.5), static_cast<GLsizei>(vw),
             static_cast<GLsizei>(vh));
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
