// The GL context the capture renders into: no window system, no display (SDL's
// offscreen driver, EGL on Mesa), an 800 by 600 framebuffer like the demo's window,
// made by the platform layer the demo itself runs on.
#pragma once

#include <string>

#include "platform/window.h"

namespace capture {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

class HeadlessGL {
 public:
  HeadlessGL() = default;
  ~HeadlessGL();
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  // Makes the context current; on failure returns false with the reason in error().
  bool open();
  // Ends the frame the way the demo's loop does (a no-op on a single-buffered surface).
  void swap();
  const std::string& error() const { return error_; }

 private:
  platform::OffscreenGL gl_;
  std::string error_;
};

}  // namespace capture
