// JPEG decoding over libjpeg (stdio or memory source) and the mipmapped upload of
// a decoded picture.
#include "render/jpeg_texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/end_run.h"
#include "render/texture_table.h"
#include "render/picture_scale.h"

namespace {
// Larger pictures than a texture of this system could use are refused before
// allocating.
constexpr uint32_t kLargestSide = 8192;

// Widens a greyscale row in place to R, G, B (back to front, so nothing is
// overwritten before it is read).
void widenGreyRow(uint8_t* row, int32_t width) {
  for (int32_t x = width - 1; x >= 0; --x) {
    const uint8_t value = row[x];
    row[3 * x] = value;
    row[3 * x + 1] = value;
    row[3 * x + 2] = value;
  }
}

// Everything after the source is set: header, checks, rows top first, 3 bytes a
// pixel. A decoder error leaves through the error manager (exit or jump), so this
// holds no automatic object with a destructor.
JpegFault decodeFromSource(jpeg_decompress_struct& info, RgbImage& image, uint32_t largestSide) {
  jpeg_read_header(&info, TRUE);
  bool grey = false;
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      info.out_color_space = JCS_GRAYSCALE;
      grey = true;
      break;
    case JCS_YCbCr:
    case JCS_RGB:
      info.out_color_space = JCS_RGB;
      break;
    default:
      return JpegFault::kColourSpace;
  }
  if (info.image_width > largestSide || info.image_height > largestSide) {
    return JpegFault::kTooLarge;
  }
  jpeg_start_decompress(&info);
  if (info.output_components != (grey ? 1 : 3)) return JpegFault::kColourSpace;

  // Sized from what the decoder delivers, always 3 bytes per pixel once widened.
  image.width = static_cast<int32_t>(info.output_width);
  image.height = static_cast<int32_t>(info.output_height);
  image.rowBytes = 3 * image.width;
  image.pixels.assign(static_cast<size_t>(image.rowBytes) * static_cast<size_t>(image.height), 0);
  while (info.output_scanline < info.output_height) {
    uint8_t* row = image.pixels.data() +
                   static_cast<size_t>(info.output_scanline) * static_cast<size_t>(image.rowBytes);
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    if (grey) widenGreyRow(row, image.width);
  }
  jpeg_finish_decompress(&info);
  return JpegFault::kNone;
}

// An error manager that jumps back to decodeJpeg instead of ending the process.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf back;
};

void jumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1);
}

void stayQuiet(j_common_ptr, int) {}

// libjpeg's standard error exit (its message and a line end on standard error, status 1),
// through the platform's ending message so that a Windows viewer sees it too.
void endRunWithDecoderError(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  jpeg_destroy(info);
  platform::endRun(1, stderr, "%s\n", text);
}
}  // namespace

// Decodes the whole file through libjpeg's standard error manager.
std::unique_ptr<RgbImage> readJpeg(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  errors.error_exit = endRunWithDecoderError;
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  auto image = std::make_unique<RgbImage>();
  const JpegFault fault = decodeFromSource(info, *image, kLargestSide);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  if (fault == JpegFault::kColourSpace) {
    platform::endRun(1, stderr, "File %s is neither a colour nor a greyscale JPEG!\n", path);
  }
  if (fault == JpegFault::kTooLarge) {
    platform::endRun(1, stderr, "File %s is too large for a texture!\n", path);
  }
  return image;
}

// Decodes from memory; a decoder error jumps back here and is returned.
JpegFault decodeJpeg(const uint8_t* bytes, size_t size, RgbImage& image, uint32_t largestSide) {
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpBack;
  errors.base.emit_message = stayQuiet;
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    image = RgbImage();
    return JpegFault::kDecoder;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(size));
  const JpegFault fault = decodeFromSource(info, image, largestSide);
  jpeg_destroy_decompress(&info);
  if (fault != JpegFault::kNone) image = RgbImage();
  return fault;
}

// Uploads the picture with all mipmap levels, rescaled first to power-of-two sides
// when it has others; rows are read tightly packed, whatever their length.
void loadJpegTexture(TextureSlot& slot, const char* file) {
  if (file == nullptr) return;
  std::unique_ptr<RgbImage> image = readJpeg(file);
  if (!image) platform::endRun(1, stderr, "File %s not found!\n", file);
  if (!hasPowerOfTwoSides(*image)) {
    *image = scaledPicture(*image, nearestPowerOfTwo(image->width),
                           nearestPowerOfTwo(image->height));
  }
  glGenTextures(1, &slot.glName);
  glBindTexture(GL_TEXTURE_2D, slot.glName);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE,
                    image->pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
