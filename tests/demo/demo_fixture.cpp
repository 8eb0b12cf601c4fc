#include "tests/demo/demo_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mesh/aml_writer.h"
#include "tests/render/jpeg_fixture.h"

namespace fixtures {

namespace {
// Corners (0,0,0), (1,0,0), (0,1,0) run counter-clockwise seen from +z, agreeing with the +z
// normals.
mesh::AmlMesh oneTriangle() {
  mesh::AmlMesh mesh;
  const int a = mesh.addPosition(0, 0, 0);
  const int b = mesh.addPosition(1, 0, 0);
  const int c = mesh.addPosition(0, 1, 0);
  const int va = mesh.addVertex(a, {0, 0, 1}, {0, 0});
  const int vb = mesh.addVertex(b, {0, 0, 1}, {1, 0});
  const int vc = mesh.addVertex(c, {0, 0, 1}, {0, 1});
  mesh.addTriangle(va, vb, vc);
  return mesh;
}
}  // namespace

std::string makeDemoDataFolder(PictureColour logo) {
  const std::string folder = makeScratchFolder();
  const std::string data = folder + "/data/";
  mkdir(data.c_str(), 0755);
  const char* pictures[] = {"overlay1",  "tex",     "blink",  "particle", "heightmap_texture2",
                            "lennokki-lightmap", "rinkula-colors", "murvo", "halvetri", "pomeru",
                            "trelbik",   "zub",     "wek"};
  for (const char* name : pictures) writeSolidJpeg(data + name + ".jpg", 16, 16, 40, 40, 40);
  // Written apart from the loop because only these two take the caller's colour.
  writeSolidJpeg(data + "zentrivo.jpg", 16, 16, logo.r, logo.g, logo.b);
  writeSolidJpeg(data + "credits.jpg", 16, 16, logo.r, logo.g, logo.b);
  for (const char* mesh : {"lentokone", "teknotunneli", "rinkeli"}) {
    mesh::writeAmlFile(data + mesh + ".AML", {oneTriangle()});
  }
  // 256 * 32 is 8192 bytes, the least the heightmap reader accepts; equal values make the ground
  // flat.
  std::vector<uint8_t> heights(256 * 32, 10);
  if (FILE* file = std::fopen((data + "heightmap.raw").c_str(), "wb")) {
    std::fwrite(heights.data(), 1, heights.size(), file);
    std::fclose(file);
  }
  return folder;
}

}  // namespace fixtures
