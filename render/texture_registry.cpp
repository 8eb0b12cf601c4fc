// The texture table and its name map: loads take the next free slot, lookups go by
// name without allocating.
#include <cstdio>
#include <cstdlib>

#include "platform/end_run.h"
#include "render/demo_context.h"
#include "render/jpeg_texture.h"
#include "render/texture_list.h"

// Registers the name for the next slot, then loads the file into it. A load past
// the 90 slots before the render targets ends the process.
int32_t DemoContext::loadTexture(const char* file, const char* name) {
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

// The GL name under this name, 0 when the name was never registered.
GLuint DemoContext::textureId(std::string_view name) const {
  const int32_t slot = slotIndex(name);
  return slot < 0 ? 0 : slots[slot].glName;
}

// The slot under this name, -1 when the name was never registered.
int32_t DemoContext::slotIndex(std::string_view name) const {
  const auto found = names.find(name);
  return found == names.end() ? -1 : found->second;
}

namespace {
struct ListedTexture {
  const char* file;
  const char* name;
};

constexpr ListedTexture kTextureList[] = {
    {"data/overlay1.jpg", "overlay"},
    {"data/tex.jpg", "tunneltex"},
    {"data/blink.jpg", "blink"},
    {"data/particle.jpg", "particle"},
    {"data/heightmap_texture2.jpg", "heightmap"},
    {"data/lennokki-lightmap.jpg", "konetex"},
    {"data/rinkula-colors.jpg", "rinkula"},
    {"data/murvo.jpg", "murvo"},
    {"data/halvetri.jpg", "halvetri"},
    {"data/pomeru.jpg", "pomeru"},
    {"data/trelbik.jpg", "trelbik"},
    {"data/zub.jpg", "zub"},
    {"data/wek.jpg", "wek"},
    {"data/zentrivo.jpg", "ztv"},
    {"data/credits.jpg", "credits"},
};
}  // namespace

// Loads the fifteen pictures in list order.
void loadTextureList() {
  DemoContext& context = demoContext();
  for (const ListedTexture& texture : kTextureList) context.loadTexture(texture.file, texture.name);
}
