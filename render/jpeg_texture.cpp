// JPEG decoding over libjpeg (stdio or memory source) and the mipmapped upload of
// a decoded picture.
#include "render/jpeg_texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "render/texture_table.h"
#include "render/picture_scale.h"

namespace render {

namespace {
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
// pixel. A decoder error leaves through the error manager's jump, so this holds no
// automatic object with a destructor.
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

// An error manager that keeps what libjpeg would print and, on an error, jumps back
// to the decoding call instead of ending the process. Its wording is that of libjpeg's
// standard manager: the error's message, and of the warnings only the first.
struct KeptErrors {
  jpeg_error_mgr base;
  std::jmp_buf back;
  JpegResult* result;
};

KeptErrors& keptErrors(j_common_ptr info) { return *reinterpret_cast<KeptErrors*>(info->err); }

void keepErrorAndJumpBack(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  KeptErrors& errors = keptErrors(info);
  errors.result->decoderMessage = text;
  std::longjmp(errors.back, 1);
}

// Level -1 is a warning; other levels are trace messages, which the standard manager
// prints only above trace level 0.
void keepFirstWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  if (info->err->num_warnings == 0) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    keptErrors(info).result->warning = text;
  }
  info->err->num_warnings++;
}

// One decoding from the source that attach() sets, with every fault kept in the result.
template <typename Attach>
JpegResult decodeWith(const Attach& attach, RgbImage& image, uint32_t largestSide) {
  JpegResult result;
  jpeg_decompress_struct info;
  KeptErrors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = keepErrorAndJumpBack;
  errors.base.emit_message = keepFirstWarning;
  errors.result = &result;
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    image = RgbImage();
    result.fault = JpegFault::kDecoder;
    return result;
  }
  jpeg_create_decompress(&info);
  attach(info);
  result.fault = decodeFromSource(info, image, largestSide);
  jpeg_destroy_decompress(&info);
  if (result.fault != JpegFault::kNone) image = RgbImage();
  return result;
}
}  // namespace

JpegResult readJpeg(const char* path, RgbImage& image, uint32_t largestSide) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    image = RgbImage();
    JpegResult result;
    result.fault = JpegFault::kNotFound;
    return result;
  }
  JpegResult result =
      decodeWith([file](jpeg_decompress_struct& info) { jpeg_stdio_src(&info, file); }, image,
                 largestSide);
  std::fclose(file);
  return result;
}

JpegResult decodeJpeg(const uint8_t* bytes, size_t size, RgbImage& image, uint32_t largestSide) {
  return decodeWith(
      [bytes, size](jpeg_decompress_struct& info) {
        jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(size));
      },
      image, largestSide);
}

// Uploads the picture with all mipmap levels, rescaled first to power-of-two sides
// when it has others; rows are read tightly packed, whatever their length.
JpegResult loadJpegTexture(TextureSlot& slot, const char* file) {
  if (file == nullptr) return JpegResult();
  RgbImage image;
  const JpegResult result = readJpeg(file, image);
  if (result.fault != JpegFault::kNone) return result;
  if (!hasPowerOfTwoSides(image)) {
    image = scaledPicture(image, nearestPowerOfTwo(image.width), nearestPowerOfTwo(image.height));
  }
  glGenTextures(1, &slot.glName);
  glBindTexture(GL_TEXTURE_2D, slot.glName);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE,
                    image.pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return result;
}

}  // namespace render
