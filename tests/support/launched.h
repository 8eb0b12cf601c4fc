// A program started in the background, in a process group of its own, with what it
// writes kept in files that can be read while it runs: for tests that drive a running
// program, signal it while it works and see how it ended. Such a test waits for
// evidence that the work it means to interrupt is under way (waitFor), never a fixed
// time, since a fast quiet machine finishes what a slow one has barely begun.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class Launched {
 public:
  Launched() = default;
  ~Launched();
  Launched(const Launched&) = delete;
  Launched& operator=(const Launched&) = delete;

  // Starts program (a path, or a name looked up on PATH) with its arguments in folder,
  // with the environment changes given (an empty value unsets the variable).
  bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder,
                    const std::map<std::string, std::string>& environment = {});
  // Standard input and output of the programs started from now on: that terminal or
  // device (a pseudo-terminal's other end, /dev/null), as where a person starts them;
  // out() then holds nothing.
  void attachTerminal(const std::string& path) { terminalPath_ = path; }
  // Waits up to `seconds` for the end (0: only looks); true with the exit status (-signal
  // when killed), also when asked again after the end.
  bool waitExit(double seconds, int& status);
  // Polls ready() until it holds (true), or the program ends or `seconds` pass first
  // (false; running() then tells which).
  bool waitFor(const std::function<bool()>& ready, double seconds);
  // Sends the signal to its process group (the program and the children it forked).
  bool signalGroup(int signal) const;
  // Ends it at once (SIGKILL: message boxes ignore SIGTERM).
  void kill();
  std::string out() const;
  std::string err() const;
  bool running() const { return pid_ > 0; }
  // The process id while it runs (-1 after the end).
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;  // it ended, with status_
  int status_ = 0;
  std::string outPath_, errPath_;
  std::string terminalPath_;
};

}  // namespace testing_support
