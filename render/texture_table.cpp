// The texture table: loads take the next free slot, lookups go by name.
#include "render/texture_table.h"

namespace render {

// Registers the name for the next slot, then loads the file into it. The slots of
// the render targets are never given to a picture.
TextureLoad TextureTable::loadTexture(const char* file, const char* name) {
  TextureLoad load;
  if (textureCount >= kFirstRenderTargetSlot) return load;
  load.slot = textureCount;
  textureCount += 1;
  slots[load.slot].flipped = true;
  names.insert_or_assign(std::string(name), load.slot);
  load.picture = loadJpegTexture(slots[load.slot], file);
  return load;
}

GLuint TextureTable::textureId(std::string_view name) const {
  const int32_t slot = slotIndex(name);
  return slot < 0 ? 0 : slots[slot].glName;
}

int32_t TextureTable::slotIndex(std::string_view name) const {
  const auto found = names.find(name);
  return found == names.end() ? -1 : found->second;
}

}  // namespace render
