// A data folder made by the test: the fifteen pictures (small, one colour each),
// three one-triangle meshes and a flat heightmap, enough for a whole start-up.
#pragma once

#include <cstdint>
#include <string>

namespace fixtures {

struct PictureColour {
  uint8_t r, g, b;
};

// Makes <folder>/data/ with every file start-up reads and returns the folder.
// The two closing pictures ("zentrivo.jpg", "credits.jpg") get the given colour,
// every other picture dark grey.
std::string makeDemoDataFolder(PictureColour logo = {255, 255, 255});

}  // namespace fixtures
