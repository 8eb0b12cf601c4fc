// Feeds arbitrary bytes to the JPEG decoder and, for what it accepts, to the
// power-of-two rescale: no read or write outside a buffer, whatever the input.
#include <cstddef>
#include <cstdint>

#include "render/jpeg_texture.h"
#include "render/picture_scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  render::RgbImage image;
  // Small sides keep each run quick; the checks do not depend on the size.
  if (render::decodeJpeg(data, size, image, 1024).fault != render::JpegFault::kNone) return 0;
  if (image.rowBytes != 3 * image.width) __builtin_trap();
  if (image.pixels.size() != static_cast<size_t>(image.rowBytes) * image.height) __builtin_trap();
  if (!render::hasPowerOfTwoSides(image)) {
    const render::RgbImage scaled = render::scaledPicture(
        image, render::nearestPowerOfTwo(image.width), render::nearestPowerOfTwo(image.height));
    if (scaled.pixels.size() != static_cast<size_t>(scaled.rowBytes) * scaled.height) {
      __builtin_trap();
    }
  }
  return 0;
}
