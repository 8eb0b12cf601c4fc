// The fifteen pictures of the piece and the names the scenes look them up by.
#include "render/texture_list.h"

#include "render/demo_context.h"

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

void loadTextureList() {
  DemoContext& context = demoContext();
  for (const ListedTexture& texture : kTextureList) context.loadTexture(texture.file, texture.name);
}
