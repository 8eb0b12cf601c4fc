// A pseudo-terminal standing for the terminal a person starts a program from: a program
// given its path() (Launched::attachTerminal) writes to it as to a console, a character
// device. What arrives is read as it comes, since a terminal no one reads holds its writer,
// and kept byte for byte: the terminal is raw (no line ends of its own added).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace e2e {

class Terminal {
 public:
  Terminal() = default;
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Opens the terminal and starts reading it; false with the reason.
  bool open(std::string& why);
  // The path programs open it by.
  const std::string& path() const { return path_; }
  // Everything written to it so far.
  std::string text() const;

 private:
  int master_ = -1;
  int held_ = -1;  // the terminal's own end, kept open: no hang-up between programs
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace e2e
