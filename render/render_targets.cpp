// The render targets: empty RGBA storage made once a pass, filled by copies.
#include "render/render_targets.h"

#include <GL/gl.h>

#include <string>

#include "platform/window.h"
#include "render/texture_table.h"

namespace render {

// Slot 90 + k becomes "rtt" k.
void createRenderTargets(TextureTable& table) {
  const bool live = platform::glContextCurrent();
  for (int32_t k = 0; k < kRenderTargetCount; ++k) {
    TextureSlot& slot = table.slots[kFirstRenderTargetSlot + k];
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
    table.names[name] = kFirstRenderTargetSlot + k;
  }
}

}  // namespace render
