// JPEG pictures: decoding into RGB rows (usable without GL, e.g. by the data
// generator's checks) and uploading one as a mipmapped texture into a slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct TextureSlot;

// A decoded picture: rows top first, 3 bytes (R, G, B) per pixel, no padding.
struct RgbImage {
  int32_t rowBytes = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;   // rowBytes * height bytes
};

// Decodes a JPEG file; greyscale pictures come out as RGB. No image when the file
// cannot be opened. Other colour spaces (CMYK, ...) end the process with a message
// and status 1; a file the decoder cannot read ends it as libjpeg's standard error
// manager does (its message on stderr, status 1), as an ending message (end_run.h).
std::unique_ptr<RgbImage> readJpeg(const char* path);

// Why a picture in memory could not be decoded.
enum class JpegFault {
  kNone,
  kDecoder,       // libjpeg refused the data
  kColourSpace,   // neither colour nor greyscale (CMYK, ...)
  kTooLarge,      // a side longer than largestSide
};

// The same decoding as readJpeg, from memory, for callers that must go on (the
// fuzz target): every fault is returned, nothing is printed, the process goes on.
JpegFault decodeJpeg(const uint8_t* bytes, size_t size, RgbImage& image,
                     uint32_t largestSide = 8192);

// Makes the slot's GL texture from a JPEG file (left bound). A file that cannot be
// opened ends the process with "File %s not found!" and status 1. Null file: nothing.
void loadJpegTexture(TextureSlot& slot, const char* file);
