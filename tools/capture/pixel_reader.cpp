/*
 * Copies drawn frames out of GL into the caller's memory and turns them over, since GL delivers
 * the bottom row first. The constructor settles one of two paths for the reader's life: two pack
 * buffers used in turn, or one malloc'd block. start() and take() work as a queue counted by
 * pending_, two frames deep with buffers and one without, so a caller checks full() before
 * start(); a start too many would overwrite a frame not yet taken. The GL context must be current
 * throughout, destruction included.
 */
#include "tools/capture/pixel_reader.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace capture {

namespace {

// Pack-buffer entry points, looked up at run time (GL 2.1 or ARB_pixel_buffer_object).
struct BufferCalls {
  PFNGLGENBUFFERSPROC gen = nullptr;
  PFNGLDELETEBUFFERSPROC del = nullptr;
  PFNGLBINDBUFFERPROC bind = nullptr;
  PFNGLBUFFERDATAPROC data = nullptr;
  PFNGLMAPBUFFERPROC map = nullptr;
  PFNGLUNMAPBUFFERPROC unmap = nullptr;
  bool complete() const { return gen && del && bind && data && map && unmap; }
};

// The pack-buffer calls when the context offers them, else an incomplete set.
BufferCalls lookUpBufferCalls() {
  BufferCalls calls;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // The version string begins with major.minor, so characters 0 and 2 decide: "2.1" and "4.5"
  // pass, while "2.0" passes only through the extension.
  bool offered = (version != nullptr && (version[0] > '2' || (version[0] == '2' && version[2] >= '1'))) ||
                 (extensions != nullptr && std::strstr(extensions, "GL_ARB_pixel_buffer_object"));
  if (!offered) return calls;
  calls.gen = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
  calls.del = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteBuffers"));
  calls.bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
  calls.data = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
  calls.map = reinterpret_cast<PFNGLMAPBUFFERPROC>(SDL_GL_GetProcAddress("glMapBuffer"));
  calls.unmap = reinterpret_cast<PFNGLUNMAPBUFFERPROC>(SDL_GL_GetProcAddress("glUnmapBuffer"));
  return calls;
}

BufferCalls gl;

// Copies a bottom-up picture into a top-down one.
void flipRows(const uint8_t* bottomUp, uint8_t* topDown, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r) {
    std::memcpy(topDown + static_cast<size_t>(r) * row,
                bottomUp + static_cast<size_t>(height - 1 - r) * row, row);
  }
}

}  // namespace

PixelReader::PixelReader(int width, int height) : width_(width), height_(height) {
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  // The variable is tested for presence alone, so even an empty value skips the lookup.
  if (std::getenv("ZENTRIVO_CAPTURE_NO_PBO") == nullptr) gl = lookUpBufferCalls();
  if (gl.complete()) {
    gl.gen(2, buffers_);
    for (unsigned buffer : buffers_) {
      gl.bind(GL_PIXEL_PACK_BUFFER, buffer);
      gl.data(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    }
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
    // Buffers that could not be set up are given up here: the zeroed names turn buffered() false,
    // which leads to the malloc below.
    if (glGetError() != GL_NO_ERROR) {
      gl.del(2, buffers_);
      buffers_[0] = buffers_[1] = 0;
    }
  }
  if (!buffered()) direct_ = static_cast<uint8_t*>(std::malloc(bytes));
}

PixelReader::~PixelReader() {
  if (buffered()) gl.del(2, buffers_);
  std::free(direct_);
}

void PixelReader::start() {
  // A row is width x 4 bytes, already a multiple of 4, so GL adds no padding and flipRows can step
  // by exact rows.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (buffered()) {
    gl.bind(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
    // With a pack buffer bound, the last argument is an offset into it, so nullptr means the
    // buffer's start.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
    next_ = 1 - next_;
  } else {
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, direct_);
  }
  ++pending_;
}

void PixelReader::take(uint8_t* out) {
  if (pending_ == 0) return;
  if (buffered()) {
    // After starts into slots 0 and 1, next_ is 0 again and slot 0 is the older; once that is
    // taken, pending_ is 1 and 1 - next_ gives slot 1.
    int slot = pending_ == 2 ? next_ : 1 - next_;   // the older of the two
    gl.bind(GL_PIXEL_PACK_BUFFER, buffers_[slot]);
    const auto* pixels = static_cast<const uint8_t*>(gl.map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (pixels != nullptr) flipRows(pixels, out, width_, height_);
    gl.unmap(GL_PIXEL_PACK_BUFFER);
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
  } else {
    flipRows(direct_, out, width_, height_);
  }
  --pending_;
}

}  // namespace capture
