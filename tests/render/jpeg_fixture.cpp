/*
 * Encodes raw pixel buffers as JPEG files, so that tests decode pictures whose content they know.
 * The solid-colour helper fills a buffer and hands it to the general writer, which checks the
 * buffer's size before it opens the file. The scratch folder is the caller's place for such files,
 * and nothing here deletes it.
 */
#include "tests/render/jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace fixtures {

// Encodes through libjpeg's stdio destination.
bool writeJpeg(const std::string& path, int width, int height, JpegKind kind,
               const std::vector<uint8_t>& pixels) {
  const int components = kind == JpegKind::Colour ? 3 : kind == JpegKind::Grey ? 1 : 4;
  // The row pointers below rely on this: a 5 x 16 colour picture needs exactly 240 bytes.
  if (pixels.size() != static_cast<size_t>(width) * height * components) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = kind == JpegKind::Colour ? JCS_RGB : kind == JpegKind::Grey ? JCS_GRAYSCALE
                                                                                   : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // jpeg_set_defaults picks the sampling factors from the colour space, so they are overridden
  // after it and before compression starts.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels.data()) +
                   static_cast<size_t>(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
  return true;
}

bool writeSolidJpeg(const std::string& path, int width, int height, uint8_t r, uint8_t g,
                    uint8_t b) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
  }
  return writeJpeg(path, width, height, JpegKind::Colour, pixels);
}

std::string makeScratchFolder() {
  // mkdtemp writes the folder's name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/zentrivo-render-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? std::string(made) : std::string("/tmp");
}

}  // namespace fixtures
