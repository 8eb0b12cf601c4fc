#include "tools/capture/children.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

extern char** environ;

namespace capture {

void dieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
}

pid_t startProgram(const std::vector<std::string>& args, int stdinFd, int errorFd) {
  // Everything the child needs is made before the fork: after it, in a process with
  // other threads, only async-signal-safe calls.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid < 0 ? -1 : pid;
  dieWithParent(parent);
  setpgid(0, 0);
  // The capture ignores SIGPIPE for itself; the program gets the default back.
  signal(SIGPIPE, SIG_DFL);
  int in = stdinFd >= 0 ? stdinFd : open("/dev/null", O_RDONLY);
  if (in < 0 || dup2(in, 0) < 0) _exit(127);
  const int out = errorFd >= 0 ? errorFd : 2;
  if (dup2(out, 1) < 0 || (out != 2 && dup2(out, 2) < 0)) _exit(127);
  execve(argv[0], argv.data(), environ);
  _exit(127);
}

}  // namespace capture
