// A Wayland compositor for a test: Debian's weston in a window of the test's X server
// (its X11 backend, software rendering), so that it has a seat whose keyboard xdotool
// reaches; its socket and runtime folder are private. Stopped when the object goes.
#pragma once

#include <map>
#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

class Weston {
 public:
  Weston() = default;
  ~Weston();
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Starts weston with an 800x600 output on the display and waits for its window; false
  // with the reason.
  bool start(const XSession& x, std::string& why);
  // What a client's environment needs to be a Wayland client of this compositor only.
  std::map<std::string, std::string> clientEnvironment() const;
  // Weston's own window on the X display: keys pressed there go to its focused client.
  const XWindow& window() const { return window_; }

 private:
  std::string folder_;
  Launched compositor_;
  XWindow window_;
};

}  // namespace e2e
