#include "tools/capture/png_output.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/capture/headless_gl.h"

namespace capture {

namespace {
// zlib level for frames: fast, still lossless.
constexpr int kFramePngLevel = 2;
}  // namespace

std::string writePngFile(const std::string& path, const uint8_t* pixels, int width, int height,
                         bool bgra, int level) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return "cannot write " + path + ": " + std::strerror(errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return "cannot write " + path + ": PNG encoding failed";
  }
  png_init_io(png, file);
  png_set_compression_level(png, level);
  if (level <= 3) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (bgra) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  const size_t row = static_cast<size_t>(width) * (bgra ? 4 : 3);
  for (int r = 0; r < height; ++r) {
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(r) * row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  int closeError = std::fclose(file);
  if (!flushed || closeError != 0) {
    return "cannot write " + path + ": " + std::strerror(errno);
  }
  return "";
}

std::string framePath(const std::string& folder, int64_t frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  return folder + "/" + name;
}

std::string makeFolders(const std::string& path) {
  std::string partial;
  size_t position = 0;
  while (position != std::string::npos) {
    position = path.find('/', position + 1);
    partial = path.substr(0, position);
    if (partial.empty()) continue;
    if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
      return "cannot make folder " + partial + ": " + std::strerror(errno);
    }
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return path + " is not a folder";
  }
  return "";
}

FrameWriter pngFrameWriter(const std::string& path, bool folder) {
  return [path, folder](const Frame& frame) {
    return writePngFile(folder ? framePath(path, frame.index) : path, frame.bgra.data(),
                        kFrameWidth, kFrameHeight, true, kFramePngLevel);
  };
}

int pngThreadCount() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 1, 4);
}

}  // namespace capture
