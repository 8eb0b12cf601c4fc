/*
 * Turns the canvas into packed RGB bytes and feeds them to libjpeg row by row, straight into the
 * opened file. Success is judged only at the end, from the stream's error flag and the result of
 * closing it.
 */
#include "tools/datagen/jpeg_writer.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

// Compresses the canvas with libjpeg: 4:4:4 sampling so thin text keeps its colour.
bool writeJpeg(const std::string& path, const Canvas& canvas, int quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> rgb = canvas.toBytes();

  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(canvas.width);
  info.image_height = static_cast<JDIMENSION>(canvas.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs the colour space set above, and must precede the settings below, which it would
  // otherwise overwrite, sampling factors included.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.dct_method = JDCT_ISLOW;
  info.optimize_coding = TRUE;
  for (int c = 0; c < 3; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  const int rowBytes = canvas.width * 3;
  // libjpeg advances next_scanline itself with each row written, which ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * rowBytes;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  bool ok = std::ferror(file) == 0;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return ok;
}
