// PNG reading with libpng, pixel measures and /proc CPU times.
#include "tests/e2e/screen_picture.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace e2e {

bool readPicture(const std::string& path, Picture& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Set once the header is read, this makes libpng convert what the file holds to 3 bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // With no background given below, libpng blends see-through pixels onto what the buffer already
  // holds, so the zeros stand for black.
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

double colourSplitShare(const Picture& picture) {
  const size_t pixels = picture.rgb.size() / 3;
  if (pixels == 0) return 0.0;
  size_t split = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const int r = picture.rgb[3 * i];
    // Red 200, green 100 and blue 120 give a cyan of 110 and a difference of 90, so the pixel
    // counts; a grey one gives 0.
    const int cyan = (picture.rgb[3 * i + 1] + picture.rgb[3 * i + 2]) / 2;
    if (std::abs(r - cyan) > 48) ++split;
  }
  return static_cast<double>(split) / static_cast<double>(pixels);
}

double litShare(const Picture& picture) {
  const size_t pixels = picture.rgb.size() / 3;
  if (pixels == 0) return 0.0;
  size_t lit = 0;
  for (size_t i = 0; i < pixels; ++i) {
    if (picture.rgb[3 * i] > 16 || picture.rgb[3 * i + 1] > 16 || picture.rgb[3 * i + 2] > 16) ++lit;
  }
  return static_cast<double>(lit) / static_cast<double>(pixels);
}

double meanDifference(const Picture& a, const Picture& b) {
  // Two empty pictures also give -1, which keeps the division below from being 0 by 0.
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return -1.0;
  double sum = 0.0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold spaces) start past its ')'.
  const size_t close = text.rfind(')');
  // A process that is gone has no stat file, so the text is empty and no ')' is found.
  if (close == std::string::npos) return -1.0;
  // Skipping the ')' and the space after it makes the process state, field 3, the first one read.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::atol(field.c_str());
    if (index == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  // The times are in clock ticks: at 100 a second, 150 user and 50 system ticks give 2.0.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace e2e
