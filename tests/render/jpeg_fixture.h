// Small JPEG files written by the tests themselves with libjpeg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

enum class JpegKind { Colour, Grey, Cmyk };

// Writes width x height pixels (components per pixel by kind: 3, 1 or 4, top row
// first) at full quality with no chroma subsampling. False when the file cannot be made.
bool writeJpeg(const std::string& path, int width, int height, JpegKind kind,
               const std::vector<uint8_t>& pixels);

// A colour picture of one colour.
bool writeSolidJpeg(const std::string& path, int width, int height, uint8_t r, uint8_t g,
                    uint8_t b);

// A fresh empty folder for one test's files.
std::string makeScratchFolder();

}  // namespace fixtures
