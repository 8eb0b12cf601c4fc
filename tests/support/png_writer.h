// Writes RGB pictures to PNG so that rendered frames can be looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// rgb holds width × height pixels, 3 bytes each, top row first.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

// Folder where tests leave pictures for people to look at (made when missing). Tests never
// read them back: another run of the same test (a shuffled run, another build's suite)
// may write the same names.
std::string pictureFolder();

}  // namespace testing_support
