// A window manager on a test display (Debian's openbox, its own default settings), for
// the tests that need what a desktop's manager does: frames and their buttons, stacking,
// focus, minimise and restore. Stopped when the object goes.
#pragma once

#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Starts the manager on the display and waits until it manages the screen and shows
  // windows; false with the reason (no openbox installed, it did not take the screen, or
  // it showed none of ours).
  bool start(const XSession& x, std::string& why);

 private:
  Launched manager_;
  std::string home_;  // a private home: the manager writes its cache and settings there
};

}  // namespace e2e
