/*
 * Decodes PNG files to 8-bit RGB or RGBA through one shared libpng routine.
 */
#include "tests/support/png_reader.h"

#include <png.h>

#include <cstring>

namespace testing_support {
namespace {
// The file's pixels in the format asked for (libpng's simplified reader); empty on failure.
RgbPicture readPng(const std::string& path, png_uint_32 format) {
  RgbPicture picture;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  // Set before sizing the buffer, which depends on it: 2x2 pixels need 12 bytes as RGB, 16 as
  // RGBA.
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return picture;
  }
  // Filled in only after a complete read, so a failure leaves zero sizes and an empty rgb.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(pixels);
  return picture;
}
}  // namespace

RgbPicture readPngRgb(const std::string& path) { return readPng(path, PNG_FORMAT_RGB); }

RgbPicture readPngRgba(const std::string& path) { return readPng(path, PNG_FORMAT_RGBA); }

}  // namespace testing_support
