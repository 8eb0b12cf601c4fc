// The data files read for start-up, each fault ending the run with its message.
#include "demo/data_files.h"

#include <cstdio>
#include <vector>

#include "mesh/input_stream.h"
#include "mesh/mesh_list.h"
#include "mesh/mesh_set.h"
#include "mesh/trace.h"
#include "platform/end_run.h"
#include "render/demo_context.h"
#include "render/texture_list.h"
#include "scenes/landscape.h"
#include "services/data_file.h"
#include "services/music_clock.h"

namespace demo {

namespace {

// Returns only for a file without fault; each other path ends the run, so loadMesh builds its list
// from an accepted set.
void acceptOrEndRun(const mesh::FileInputStream& stream, const mesh::AmlResult& result) {
  if (result.fault == mesh::AmlFault::kNone) return;
  if (result.fault == mesh::AmlFault::kUntypedAttribute) {
    // The trace's own error line (with the trace off it still reaches the user), then the
    // file it is in.
    std::fprintf(mesh_trace::on ? stdout : stderr, "Error! Attrib type[%d] = -1\n", result.attribute);
    // Standard output may be buffered, so the trace and the line after it are pushed out before
    // the closing message goes to standard error.
    std::fflush(stdout);
    platform::endRun(1, stderr, "Error in %s: attribute %d has no type\n", stream.name(),
                     result.attribute);
  }
  platform::endRun(1, stderr, "Error in %s: %s\n", stream.name(), result.message.c_str());
}

// The slot is asked first: a negative one means the table had no room, and the picture's own
// result is then not looked at.
void acceptOrEndRun(const char* file, const char* name, const render::TextureLoad& load) {
  if (load.slot < 0) {
    platform::endRun(1, stderr, "Texture table full: %s cannot be loaded as %s!\n", file, name);
  }
  const render::JpegResult& picture = load.picture;
  switch (picture.fault) {
    case render::JpegFault::kNone:
      // Decoded only in part: what libjpeg could not read would show grey.
      if (!picture.warning.empty()) {
        // A warning ends the run although the fault is kNone, so a partly decoded picture never
        // passes as loaded.
        platform::endRun(1, stderr, "File %s is damaged: %s\n", file, picture.warning.c_str());
      }
      return;
    // The fault cases have no break: each relies on its call ending the run, or control would run
    // on into the next case's message.
    case render::JpegFault::kNotFound:
      services::endRunNotFound(file);
    case render::JpegFault::kDecoder:
      platform::endRun(1, stderr, "File %s is damaged: %s\n", file, picture.decoderMessage.c_str());
    case render::JpegFault::kColourSpace:
      platform::endRun(1, stderr, "File %s is neither a colour nor a greyscale JPEG!\n", file);
    case render::JpegFault::kTooLarge:
      platform::endRun(1, stderr, "File %s is too large for a texture!\n", file);
  }
}

}  // namespace

// The list is put together on the first call and kept in a static vector; later calls hand out the
// same entries, the fixed paths first, then the pictures in list order.
platform::PieceFiles pieceFiles() {
  static const std::vector<const char*> files = [] {
    std::vector<const char*> all = {services::kMusicPath, scenes::kHeightmapPath,
                                    kAircraftMeshPath, kTunnelMeshPath, kRingMeshPath};
    for (const render::ListedTexture& picture : render::textureList()) all.push_back(picture.file);
    return all;
  }();
  return files;
}

void loadMesh(const char* path, mesh::MeshSet& set, GLuint& list) {
  services::endRunUnlessReadable(path);
  {
    mesh::FileInputStream stream(path);
    // The path was readable a moment ago, but the file can still vanish or be locked before this
    // second opening, so the stream is asked too.
    if (!stream.isOpen()) services::endRunNotFound(path);
    // The fault is judged inside the block because its message takes the file's name from the
    // stream.
    acceptOrEndRun(stream, set.load(stream, mesh_trace::output()));
  }
  mesh::buildMeshList(set, list);
}

void loadHeightmap() {
  services::endRunUnlessReadable(scenes::kHeightmapPath);
  const scenes::HeightmapResult result = scenes::readHeightmap();
  if (result.fault == scenes::HeightmapFault::kNotFound) {
    services::endRunNotFound(scenes::kHeightmapPath);
  }
  if (result.fault == scenes::HeightmapFault::kTooShort) {
    platform::endRun(1, stderr, "File %s is too short: %zu of %zu bytes\n", scenes::kHeightmapPath,
                     result.bytes, scenes::kHeightmapBytes);
  }
}

void loadPicture(render::DemoContext& context, const char* file, const char* name) {
  // Without a file there is nothing to probe, so only the check is skipped; the load still runs.
  if (file != nullptr) services::endRunUnlessReadable(file);
  acceptOrEndRun(file, name, context.loadTexture(file, name));
}

void loadPictures(render::DemoContext& context) {
  for (const render::ListedTexture& picture : render::textureList())
    loadPicture(context, picture.file, picture.name);
}

}  // namespace demo
