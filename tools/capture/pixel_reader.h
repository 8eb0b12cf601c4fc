// Reads finished frames back from GL without stalling the next one: each frame is
// read into one of two pixel-pack buffers, and handed out one frame later, when the
// copy is done. Where the context has no pack buffers it reads directly. Pixels are
// BGRA (the renderer's own order, no conversion on the render thread), delivered top
// row first. Reading changes nothing that a frame draws: the pack binding goes back to 0.
#pragma once

#include <cstdint>

namespace capture {

class PixelReader {
 public:
  PixelReader(int width, int height);
  ~PixelReader();
  PixelReader(const PixelReader&) = delete;
  PixelReader& operator=(const PixelReader&) = delete;

  // Starts reading the frame just drawn (call before the swap).
  void start();
  // Frames started but not yet taken.
  int pending() const { return pending_; }
  // True when the next start needs a take first (two in flight, or one without buffers).
  bool full() const { return pending_ == (buffered() ? 2 : 1); }
  // Copies the oldest started frame into out (width x height x 4 bytes, top row first).
  void take(uint8_t* out);
  // Whether pack buffers are in use.
  bool buffered() const { return buffers_[0] != 0; }

 private:
  int width_;
  int height_;
  unsigned buffers_[2] = {0, 0};
  uint8_t* direct_ = nullptr;   // the frame read without pack buffers
  int next_ = 0;                // slot of the next start
  int pending_ = 0;
};

}  // namespace capture
