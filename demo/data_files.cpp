// The data files read for start-up, each fault ending the run with its message.
#include "demo/data_files.h"

#include <cstdio>

#include "mesh/input_stream.h"
#include "mesh/mesh_list.h"
#include "mesh/mesh_set.h"
#include "mesh/trace.h"
#include "platform/end_run.h"
#include "render/demo_context.h"
#include "render/texture_list.h"
#include "scenes/landscape.h"

namespace demo {

namespace {

[[noreturn]] void endRunNotFound(const char* path) {
  platform::endRun(1, stderr, "File %s not found!\n", path);
}

void acceptOrEndRun(const mesh::FileInputStream& stream, const mesh::AmlResult& result) {
  if (result.fault == mesh::AmlFault::kNone) return;
  if (result.fault == mesh::AmlFault::kUntypedAttribute) {
    // The trace's own error line; with the trace off it still reaches the user.
    platform::endRun(1, mesh_trace::on ? stdout : stderr, "Error! Attrib type[%d] = -1\n",
                     result.attribute);
  }
  platform::endRun(1, stderr, "Error in %s: %s\n", stream.name(), result.message.c_str());
}

void acceptOrEndRun(const char* file, const char* name, const render::TextureLoad& load) {
  if (load.slot < 0) {
    platform::endRun(1, stderr, "Texture table full: %s cannot be loaded as %s!\n", file, name);
  }
  const render::JpegResult& picture = load.picture;
  if (!picture.warning.empty()) platform::writeMessage(stderr, "%s\n", picture.warning.c_str());
  switch (picture.fault) {
    case render::JpegFault::kNone:
      return;
    case render::JpegFault::kNotFound:
      endRunNotFound(file);
    case render::JpegFault::kDecoder:
      platform::endRun(1, stderr, "%s\n", picture.decoderMessage.c_str());
    case render::JpegFault::kColourSpace:
      platform::endRun(1, stderr, "File %s is neither a colour nor a greyscale JPEG!\n", file);
    case render::JpegFault::kTooLarge:
      platform::endRun(1, stderr, "File %s is too large for a texture!\n", file);
  }
}

}  // namespace

void loadMesh(const char* path, mesh::MeshSet& set, GLuint& list) {
  {
    mesh::FileInputStream stream(path);
    if (!stream.isOpen()) endRunNotFound(path);
    acceptOrEndRun(stream, set.load(stream, mesh_trace::output()));
  }
  mesh::buildMeshList(set, list);
}

void loadHeightmap() {
  const scenes::HeightmapResult result = scenes::readHeightmap();
  if (result.fault == scenes::HeightmapFault::kNotFound) endRunNotFound(scenes::kHeightmapPath);
  if (result.fault == scenes::HeightmapFault::kTooShort) {
    platform::endRun(1, stderr, "File %s is too short: %zu of %zu bytes\n", scenes::kHeightmapPath,
                     result.bytes, scenes::kHeightmapBytes);
  }
}

void loadPicture(render::DemoContext& context, const char* file, const char* name) {
  acceptOrEndRun(file, name, context.loadTexture(file, name));
}

void loadPictures(render::DemoContext& context) {
  for (const render::ListedTexture& picture : render::textureList())
    loadPicture(context, picture.file, picture.name);
}

}  // namespace demo
