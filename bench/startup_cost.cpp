// Start-up split into its steps (the demo's own order), against decoding the
// fifteen pictures alone (libjpeg into memory, no GL). A first whole start-up warms
// the file cache and the renderer; the steps then run again, median of five rounds. The
// warm-up that follows start-up in a pass is timed once, its first time. Beside them the
// music's check before the piece (decoded through once a run, after the question and
// before the first window), median of the same rounds.
#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/track_check.h"
#include "bench/support/demo_harness.h"
#include "demo/anaglyph_mode.h"
#include "demo/data_files.h"
#include "demo/warm_up.h"
#include "mesh/mesh_list.h"
#include "mesh/mesh_set.h"
#include "render/demo_context.h"
#include "render/jpeg_texture.h"
#include "render/texture_list.h"
#include "scenes/cube_field.h"
#include "scenes/tunnel_data.h"
#include "services/music_clock.h"

namespace {

constexpr int kRounds = 5;

struct Step {
  const char* name;
  void (*run)();
};

const Step kSteps[] = {
    {"context and render targets",
     [] {
       render::demoContext().renew();
       render::demoContext().setStereo(demo::anaglyphMode != 0);
     }},
    {"tunnel grid and cells",
     [] {
       scenes::buildTunnelGrid();
       scenes::fillTunnelCells();
     }},
    {"heightmap", [] { demo::loadHeightmap(); }},
    {"cubes", [] { scenes::buildCubes(); }},
    {"aircraft mesh + list",
     [] { demo::loadMesh(demo::kAircraftMeshPath, mesh::aircraftMeshSet, mesh::aircraftList); }},
    {"tunnel mesh + list",
     [] { demo::loadMesh(demo::kTunnelMeshPath, mesh::tunnelMeshSet, mesh::tunnelList); }},
    {"ring mesh + list",
     [] { demo::loadMesh(demo::kRingMeshPath, mesh::ringMeshSet, mesh::ringList); }},
    {"15 textures (decode+mipmaps)", [] { demo::loadPictures(render::demoContext()); }},
};

}  // namespace

int main() {
  bench::openDemo(true);   // one whole start-up: warms the file cache and the renderer
  // The warm-up of the later scenes, once, as a pass makes it: the renderer meets their
  // GL state for the first time here.
  glFinish();
  const double warmUpBegin = bench::now();
  demo::warmUpScenes();
  glFinish();
  const double warmUp = (bench::now() - warmUpBegin) * 1000.0;
  const size_t stepCount = sizeof kSteps / sizeof kSteps[0];
  std::vector<std::vector<double>> ms(stepCount);
  std::vector<double> total;
  std::vector<double> decode;
  std::vector<double> track;
  for (int round = 0; round < kRounds; ++round) {
    double sum = 0.0;
    for (size_t s = 0; s < stepCount; ++s) {
      glFinish();
      double begin = bench::now();
      kSteps[s].run();
      glFinish();
      double step = (bench::now() - begin) * 1000.0;
      ms[s].push_back(step);
      sum += step;
    }
    total.push_back(sum);
    double begin = bench::now();
    for (const render::ListedTexture& picture : render::textureList()) {
      render::RgbImage image;
      if (render::readJpeg(picture.file, image).fault != render::JpegFault::kNone) {
        std::fprintf(stderr, "bench: cannot decode %s\n", picture.file);
      }
    }
    decode.push_back((bench::now() - begin) * 1000.0);
    begin = bench::now();
    if (!audio::checkTrack(services::kMusicPath).opened) std::fprintf(stderr, "bench: no music\n");
    track.push_back((bench::now() - begin) * 1000.0);
  }
  std::fprintf(bench::out(), "start-up by step: median of %d rounds, ms\n", kRounds);
  for (size_t s = 0; s < stepCount; ++s) {
    std::fprintf(bench::out(), "  %-30s %9.2f\n", kSteps[s].name, bench::median(ms[s]));
  }
  std::fprintf(bench::out(), "  %-30s %9.2f\n", "whole start-up", bench::median(total));
  std::fprintf(bench::out(), "  %-30s %9.2f\n", "decoding the 15 JPEGs alone", bench::median(decode));
  std::fprintf(bench::out(), "  %-30s %9.2f   (after start-up, once)\n", "later scenes warmed up", warmUp);
  std::fprintf(bench::out(), "  %-30s %9.2f   (once a run, before the first window)\n",
               "the music decoded through", bench::median(track));
  return 0;
}
