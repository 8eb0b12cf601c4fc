// The texture table and its name map: slots 0..89 take the pictures in load order,
// slots 90..99 the render targets "rtt0".."rtt9" (render/render_targets.h). Lookups
// go by name without allocating.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "render/jpeg_texture.h"

namespace render {

// One entry of the texture table.
struct TextureSlot {
  GLuint glName = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool flipped = false;   // row 0 is the picture's top row (JPEG textures)
};

constexpr int32_t kTextureSlotCount = 100;
constexpr int32_t kFirstRenderTargetSlot = 90;   // slots 90..99 are "rtt0".."rtt9"

// What a load found: the slot it took (-1 when the 90 picture slots are all taken,
// and then nothing changes) and how the picture read.
struct TextureLoad {
  int32_t slot = -1;
  JpegResult picture;
};

class TextureTable {
 public:
  TextureLoad loadTexture(const char* file, const char* name);
  GLuint textureId(std::string_view name) const;               // 0 for an unknown name
  int32_t slotIndex(std::string_view name) const;              // -1 for an unknown name

  int32_t textureCount = 0;
  TextureSlot slots[kTextureSlotCount];
  std::map<std::string, int32_t, std::less<>> names;
};

}  // namespace render
