// Reads a PNG file back as 8-bit RGB, for comparing captured pictures pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;   // top row first; empty when the file could not be read
};

RgbPicture readPngRgb(const std::string& path);

// The same with each pixel's alpha after its colour (straight RGBA, four bytes a pixel).
RgbPicture readPngRgba(const std::string& path);

}  // namespace testing_support
