/*
 * Encodes pixels to a temporary name beside the target and renames the finished file over it, so
 * that a picture under its final name is never half written.
 */
#include "tests/support/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

namespace {
bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in the calls below by jumping back here with a nonzero value, so their
  // cleanup stands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < height; ++row) {
    // The cast makes the offset size_t before it can overflow int; at width 800, row 2 starts at
    // byte 4800.
    png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<size_t>(row) * width * 3));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
  return std::fclose(file) == 0;
}
}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  // Under a name of its own first: another run of the same test may write the same picture.
  const std::string partial = path + ".partial-" + std::to_string(getpid());
  if (!writePngFile(partial, width, height, rgb) || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

std::string pictureFolder() {
  const char* fromEnv = std::getenv("ZENTRIVO_TEST_PICTURES");
  std::string folder = fromEnv != nullptr ? fromEnv : "/tmp/zentrivo-test-pictures";
  // The result is ignored because the folder usually exists already. Only the last folder of the
  // path is made.
  mkdir(folder.c_str(), 0755);
  return folder;
}

}  // namespace testing_support
