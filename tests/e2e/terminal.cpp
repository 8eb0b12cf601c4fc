// posix_openpt, raw mode, and a thread that reads what arrives.
#include "tests/e2e/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace e2e {

bool Terminal::open(std::string& why) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  // The short-circuit keeps the order: the other end can be opened only once grantpt and unlockpt
  // have succeeded.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname(master_) == nullptr) {
    why = "no pseudo-terminal";
    return false;
  }
  path_ = ptsname(master_);
  held_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
  termios mode{};
  // After a failure the descriptors opened so far stay in their members, for the destructor to
  // close.
  if (held_ < 0 || tcgetattr(held_, &mode) != 0) {
    why = "cannot open " + path_;
    return false;
  }
  cfmakeraw(&mode);
  tcsetattr(held_, TCSANOW, &mode);
  reader_ = std::thread([this] {
    char buffer[65536];
    while (!stopping_) {
      pollfd p{master_, POLLIN, 0};
      // The 100 ms limit lets the loop see stopping_ even when nothing is written, so the
      // destructor's join returns soon.
      if (poll(&p, 1, 100) <= 0 || (p.revents & POLLIN) == 0) continue;
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) continue;
      std::lock_guard<std::mutex> hold(mutex_);
      text_.append(buffer, static_cast<size_t>(got));
    }
  });
  return true;
}

std::string Terminal::text() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return text_;
}

Terminal::~Terminal() {
  stopping_ = true;
  // Joined before the closes below, since the thread still uses master_; not joinable if open()
  // failed.
  if (reader_.joinable()) reader_.join();
  if (held_ >= 0) close(held_);
  if (master_ >= 0) close(master_);
}

}  // namespace e2e
