// The texture table: loads take the next free slot, lookups go by name.
#include "render/texture_table.h"

#include <cstdio>

#include "platform/end_run.h"
#include "render/jpeg_texture.h"

// Registers the name for the next slot, then loads the file into it. A load past
// the 90 slots before the render targets ends the process.
int32_t TextureTable::loadTexture(const char* file, const char* name) {
  if (textureCount >= kFirstRenderTargetSlot) {
    platform::endRun(1, stderr, "Texture table full: %s cannot be loaded as %s!\n", file, name);
  }
  const int32_t index = textureCount;
  textureCount += 1;
  slots[index].flipped = true;
  names.insert_or_assign(std::string(name), index);
  loadJpegTexture(slots[index], file);
  return index;
}

GLuint TextureTable::textureId(std::string_view name) const {
  const int32_t slot = slotIndex(name);
  return slot < 0 ? 0 : slots[slot].glName;
}

int32_t TextureTable::slotIndex(std::string_view name) const {
  const auto found = names.find(name);
  return found == names.end() ? -1 : found->second;
}
