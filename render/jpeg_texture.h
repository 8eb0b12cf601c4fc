// JPEG pictures: decoding into RGB rows (usable without GL, e.g. by the data
// generator's checks and the fuzz target) and uploading one as a mipmapped texture
// into a slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct TextureSlot;

// A decoded picture: rows top first, 3 bytes (R, G, B) per pixel, no padding.
struct RgbImage {
  int32_t rowBytes = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;   // rowBytes * height bytes
};

// The largest side a texture of this system could use; larger pictures are refused
// before allocating.
constexpr uint32_t kLargestJpegSide = 8192;

// What a reading found. The reader prints nothing and never ends the process: the
// caller decides what a fault means.
enum class JpegFault {
  kNone,
  kNotFound,      // the file cannot be opened
  kDecoder,       // libjpeg refused the data
  kColourSpace,   // neither colour nor greyscale (CMYK, ...)
  kTooLarge,      // a side longer than largestSide
};

struct JpegResult {
  JpegFault fault = JpegFault::kNone;
  std::string decoderMessage;   // kDecoder: libjpeg's own words, as its error exit prints them
  std::string warning;          // libjpeg's first warning of the picture, "" for none
};

// Decodes a JPEG file or one in memory; greyscale pictures come out as RGB. On a
// fault the image is left empty. A picture that decodes may still carry a warning
// (a file cut inside its scan data decodes with a grey rest).
JpegResult readJpeg(const char* path, RgbImage& image, uint32_t largestSide = kLargestJpegSide);
JpegResult decodeJpeg(const uint8_t* bytes, size_t size, RgbImage& image,
                      uint32_t largestSide = kLargestJpegSide);

// Makes the slot's GL texture from a JPEG file (left bound) and reports the reading;
// on a fault no texture is made. Null file: nothing.
JpegResult loadJpegTexture(TextureSlot& slot, const char* file);

}  // namespace render
