// The ten 512 by 512 render targets that every eye pass is copied into, in the last
// ten slots of the texture table. Copies and overlays are DemoContext operations.
#pragma once

#include <cstdint>

namespace render {

class TextureTable;

constexpr int32_t kRenderTargetCount = 10;
constexpr int32_t kRenderTargetSize = 512;

// Fills slots 90..99 with render targets and registers "rtt0".."rtt9". The GL
// textures are made only when a GL context is current (their names stay 0 otherwise).
void createRenderTargets(TextureTable& table);

}  // namespace render
