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

void acceptOrEndRun(const FileInputStream& stream, const AmlResult& result) {
  if (result.fault == AmlFault::kNone) return;
  if (result.fault == AmlFault::kUntypedAttribute) {
    // The trace's own error line; with the trace off it still reaches the user.
    platform::endRun(1, mesh_trace::on ? stdout : stderr, "Error! Attrib type[%d] = -1\n",
                     result.attribute);
  }
  std::fflush(stdout);
  platform::endRun(1, stderr, "Error in %s: %s\n", stream.name(), result.message.c_str());
}

void acceptOrEndRun(const char* file, const char* name, const TextureLoad& load) {
  if (load.slot < 0) {
    platform::endRun(1, stderr, "Texture table full: %s cannot be loaded as %s!\n", file, name);
  }
  const JpegResult& picture = load.picture;
  if (!picture.warning.empty()) std::fprintf(stderr, "%s\n", picture.warning.c_str());
  switch (picture.fault) {
    case JpegFault::kNone:
      return;
    case JpegFault::kNotFound:
      endRunNotFound(file);
    case JpegFault::kDecoder:
      platform::endRun(1, stderr, "%s\n", picture.decoderMessage.c_str());
    case JpegFault::kColourSpace:
      platform::endRun(1, stderr, "File %s is neither a colour nor a greyscale JPEG!\n", file);
    case JpegFault::kTooLarge:
      platform::endRun(1, stderr, "File %s is too large for a texture!\n", file);
  }
}

}  // namespace

void loadMesh(const char* path, MeshSet& set, GLuint& list) {
  {
    FileInputStream stream(path);
    if (!stream.isOpen()) endRunNotFound(path);
    acceptOrEndRun(stream, set.load(stream, mesh_trace::output()));
  }
  buildMeshList(set, list);
}

void loadHeightmap() {
  const HeightmapResult result = readHeightmap();
  if (result.fault == HeightmapFault::kNotFound) endRunNotFound(kHeightmapPath);
  if (result.fault == HeightmapFault::kTooShort) {
    platform::endRun(1, stderr, "File %s is too short: %zu of %zu bytes\n", kHeightmapPath,
                     result.bytes, kHeightmapBytes);
  }
}

void loadPicture(DemoContext& context, const char* file, const char* name) {
  acceptOrEndRun(file, name, context.loadTexture(file, name));
}

void loadPictures(DemoContext& context) {
  for (const ListedTexture& picture : textureList()) loadPicture(context, picture.file, picture.name);
}

}  // namespace demo
