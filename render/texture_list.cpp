// The pictures of the piece, by file and name.
#include "render/texture_list.h"

namespace render {

namespace {
// The order fixes each picture's slot, so inserting an entry shifts those after it. Keep names
// unique: loading a repeated name points it at the later slot.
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

// The span views static storage, so it stays valid and callers free nothing.
std::span<const ListedTexture> textureList() { return kTextureList; }

}  // namespace render
