#include "tools/capture/png_output.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/capture/headless_gl.h"
#include "tools/capture/output_faults.h"
#include "tools/capture/temporary_files.h"

namespace capture {

namespace {
// zlib level for frames: fast, still lossless.
constexpr int kFramePngLevel = 2;
}  // namespace

namespace {

// What went wrong inside libpng: the system's reason for a failed write, else libpng's word.
struct PngTrouble {
  FILE* file = nullptr;
  int systemError = 0;
  std::string said;
};

// libpng does not allow an error handler to return, so this one jumps to the setjmp in encodePng.
// The first message is the one kept.
void onPngError(png_structp png, png_const_charp message) {
  auto* trouble = static_cast<PngTrouble*>(png_get_error_ptr(png));
  if (trouble->said.empty()) trouble->said = message;
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void writePngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* trouble = static_cast<PngTrouble*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, trouble->file) != length) {
    // errno is saved before png_error jumps away, so encodePng can give the system's reason
    // instead of the general "write error".
    trouble->systemError = errno;
    png_error(png, "write error");
  }
}

void flushPngBytes(png_structp) {}

// Encodes into an open file; "" on success, else libpng's reason, or "" with the
// system's error in `error` when a write failed.
std::string encodePng(FILE* file, const uint8_t* pixels, int width, int height, bool bgra,
                      int level, int& error) {
  PngTrouble trouble;
  trouble.file = file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &trouble, onPngError, onPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return "out of memory for the PNG encoder";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = trouble.systemError;
    return trouble.systemError != 0 ? "" : "PNG encoding failed: " + trouble.said;
  }
  png_set_write_fn(png, &trouble, writePngBytes, flushPngBytes);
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
  return "";
}

}  // namespace

namespace {
// A file with no name yet in the folder (O_TMPFILE), opened for writing; null where the
// file system has no such files.
FILE* openUnnamed(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
}

// Gives an unnamed file the name: at once where no file has it, else a link under the
// temporary name, renamed onto the earlier file.
int nameUnnamed(FILE* file, const std::string& temporary, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fileno(file));
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != EEXIST) return errno;
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return error;
  }
  return 0;
}
}  // namespace

std::string writePngFile(const std::string& path, const uint8_t* pixels, int width, int height,
                         bool bgra, int level) {
  // Whole or not at all: written into a file that has no name until it is complete (a run
  // killed meanwhile leaves nothing), or where the file system has none such, under a
  // temporary name beside the target; either is renamed onto the target when complete.
  const std::string temporary = temporaryBeside(path);
  FILE* file = openUnnamed(folderOf(path));
  const bool unnamed = file != nullptr;
  if (!unnamed) file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return writeFailure(path, folderOf(path), errno);
  int error = 0;
  std::string problem = encodePng(file, pixels, width, height, bgra, level, error);
  if (problem.empty() && (std::fflush(file) != 0 || std::ferror(file))) error = errno;
  if (problem.empty() && error == 0 && unnamed) error = nameUnnamed(file, temporary, path);
  if (std::fclose(file) != 0 && problem.empty() && error == 0) error = errno;
  if (problem.empty() && error == 0 && !unnamed && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (problem.empty() && error == 0) return "";
  if (!unnamed) unlink(temporary.c_str());
  return error != 0 ? writeFailure(path, folderOf(path), error) : "cannot write " + path + ": " + problem;
}

std::string framePath(const std::string& folder, int64_t frame) {
  char name[40];
  // Frame 42 gives frame-000042.png; numbers past 999999 just get wider and still fit in name.
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  return folder + "/" + name;
}

std::string makeFolders(const std::string& path) {
  std::string partial;
  size_t position = 0;
  while (position != std::string::npos) {
    // For "out/a" this makes "out", then "out/a". The search starts one past the last slash, so
    // "/a" goes straight to "/a" without trying the root.
    position = path.find('/', position + 1);
    partial = path.substr(0, position);
    if (partial.empty()) continue;
    if (mkdir(partial.c_str(), 0755) == 0) {
      rememberMadeFolder(partial);
    } else if (errno != EEXIST) {
      return "cannot make folder " + partial + ": " + std::strerror(errno);
    }
  }
  struct stat info {};
  // mkdir reports EEXIST for a plain file of that name as well, and an empty path makes nothing in
  // the loop, so the result is checked here.
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return path + " is not a folder";
  }
  return "";
}

FrameWriter pngFrameWriter(const std::string& path, bool folder) {
  // path is captured by value, so the writer can outlive the caller's string.
  return [path, folder](const Frame& frame) {
    return writePngFile(folder ? framePath(path, frame.index) : path, frame.bgra.data(),
                        kFrameWidth, kFrameHeight, true, kFramePngLevel);
  };
}

int pngThreadCount() {
  // 15 cores give 3 threads, and 16 or more give 4; a core count of 0, meaning unknown, gives 1.
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 1, 4);
}

}  // namespace capture
