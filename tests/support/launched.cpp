/*
 * Runs a program in its own process group, with its output going to temporary files that can be
 * read meanwhile. A positive pid_ means a child not yet reaped; waitExit and kill reap it and set
 * pid_ to -1, and waitFor notices an early end through waitExit.
 */
#include "tests/support/launched.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {
namespace {

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string tempPath(const char* kind) {
  char name[64];
  std::snprintf(name, sizeof name, "/tmp/ztv-launched-%s-XXXXXX", kind);
  // mkstemp fills in the name and creates the file; only the name is kept, and the child reopens
  // it.
  close(mkstemp(name));
  return name;
}

}  // namespace

bool Launched::startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder,
                            const std::map<std::string, std::string>& environment) {
  outPath_ = tempPath("out");
  errPath_ = tempPath("err");
  ended_ = false;
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    int out = open(outPath_.c_str(), O_WRONLY | O_TRUNC);
    int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
    // A terminal replaces standard input and output, while standard error still goes to its file.
    if (!terminalPath_.empty()) {
      out = open(terminalPath_.c_str(), O_RDWR | O_NOCTTY);
      dup2(out, 0);
    }
    dup2(out, 1);
    dup2(err, 2);
    // _exit skips the exit handlers and stdio buffers copied from the parent. Status 126 means the
    // folder could not be entered, 127 that the program could not be run; startProgram has
    // returned true by then, so they show up in waitExit.
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  // The group exists before anyone signals it, whichever process runs first.
  if (pid_ > 0) setpgid(pid_, pid_);
  return pid_ > 0;
}

bool Launched::waitExit(double seconds, int& status) {
  const double deadline = secondsNow() + seconds;
  while (pid_ > 0) {
    int raw = 0;
    pid_t got = waitpid(pid_, &raw, WNOHANG);
    if (got == pid_) {
      pid_ = -1;
      ended_ = true;
      // Exit status 2 gives 2; death by SIGKILL gives -9.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
      break;
    }
    if (secondsNow() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // On false, status is left untouched. That is also the answer after kill(), which reaps the
  // child without setting ended_.
  if (ended_) status = status_;
  return ended_;
}

bool Launched::waitFor(const std::function<bool()>& ready, double seconds) {
  const double deadline = secondsNow() + seconds;
  int status = 0;
  while (!ready()) {
    if (waitExit(0.0, status) || secondsNow() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A negative id addresses the whole group. Without the pid_ check, -1 would turn into process 1.
bool Launched::signalGroup(int signal) const { return pid_ > 0 && ::kill(-pid_, signal) == 0; }

void Launched::kill() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);  // the program and the box children it forked
  ::kill(pid_, SIGKILL);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  pid_ = -1;
}

Launched::~Launched() {
  // Ends and reaps the child before its output files are removed.
  kill();
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

std::string Launched::out() const { return slurp(outPath_); }
std::string Launched::err() const { return slurp(errPath_); }

}  // namespace testing_support
