/*
 * Drives the generation from two tables that pair a file name with a function that makes its
 * content. generateData prepares the folder, checks the fonts, then makes and writes one item at a
 * time, so a picture or mesh is released before the next is made. The first failure ends the run,
 * and files already written stay in the folder.
 */
#include "tools/datagen/datagen.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "tools/datagen/jpeg_writer.h"
#include "tools/datagen/meshes.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/terrain.h"
#include "tools/datagen/text.h"

#ifdef ZENTRIVO_HAVE_MUSIC
#include "tools/datagen/music/music.h"
#endif

namespace {

// Writes raw bytes; false with a message when the file cannot be written.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the test so the file is closed even after a short write. Its result
  // counts too, because buffered bytes may fail to reach the disk only at this point.
  if (file) ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return ok;
}

// One picture of the load list and the maker that draws it.
struct Picture {
  const char* file;
  Canvas (*make)();
};

// The table holds plain function pointers, which cannot carry arguments, so each logo has a
// wrapper that fixes its name and number.
Canvas logoMurvo() { return makeGreetingLogo("murvo", 0); }
Canvas logoHalvetri() { return makeGreetingLogo("halvetri", 1); }
Canvas logoPomeru() { return makeGreetingLogo("pomeru", 2); }
Canvas logoTrelbik() { return makeGreetingLogo("trelbik", 3); }
Canvas logoZub() { return makeGreetingLogo("zub", 4); }
Canvas logoWek() { return makeGreetingLogo("wek", 5); }

const Picture kPictures[] = {
    {"overlay1.jpg", makeOverlay},
    {"tex.jpg", makeTunnelWall},
    {"blink.jpg", makeBlink},
    {"particle.jpg", makeParticle},
    {"heightmap_texture2.jpg", makeTerrainTexture},
    {"lennokki-lightmap.jpg", makeJetLightmap},
    {"rinkula-colors.jpg", makeRingColours},
    {"murvo.jpg", logoMurvo},
    {"halvetri.jpg", logoHalvetri},
    {"pomeru.jpg", logoPomeru},
    {"trelbik.jpg", logoTrelbik},
    {"zub.jpg", logoZub},
    {"wek.jpg", logoWek},
    {"zentrivo.jpg", makeGroupLogo},
    {"credits.jpg", makeCredits},
};

// One mesh file and its maker.
struct MeshFile {
  const char* file;
  mesh::AmlMesh (*make)();
};

const MeshFile kMeshes[] = {
    {"lentokone.AML", makeJet},
    {"teknotunneli.AML", makeTunnelSegment},
    {"rinkeli.AML", makeRing},
};

}  // namespace

// Pictures, heightmap, meshes, then the music, each reported when verbose.
bool generateData(const std::string& folder, const DatagenOptions& options) {
  std::error_code error;
  // An existing folder makes this return false without setting error, so error is tested and not
  // the return value.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "Cannot make folder %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
  }
  // Comes before the first picture, so a failure here leaves no data files behind.
  if (!fontsAvailable()) return false;
  auto started = std::chrono::steady_clock::now();
  auto say = [&](const std::string& name) {
    if (options.verbose) std::printf("datagen: %s\n", name.c_str());
  };
  for (const Picture& picture : kPictures) {
    if (!writeJpeg(folder + "/" + picture.file, picture.make())) return false;
    say(picture.file);
  }
  if (!writeBytes(folder + "/heightmap.raw", makeHeightmap())) return false;
  say("heightmap.raw");
  for (const MeshFile& mesh : kMeshes) {
    if (!mesh::writeAmlFile(folder + "/" + mesh.file, {mesh.make()})) return false;
    say(mesh.file);
  }
#ifdef ZENTRIVO_HAVE_MUSIC
  // Without ZENTRIVO_HAVE_MUSIC this block is not compiled: options.music then has no effect and
  // the run still succeeds without a track.
  if (options.music) {
    if (!generateMusic(folder + "/" + kMusicFileName)) return false;
    say(kMusicFileName);
  }
#endif
  if (options.verbose) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("datagen: done in %.1f s\n", seconds);
  }
  return true;
}
