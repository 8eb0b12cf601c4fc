// Runs a piece of code in a forked child and collects what it printed and how it
// ended, for behaviour that ends the process (exit statuses, traces up to exit).
#pragma once

#include <functional>
#include <string>

namespace testing_support {

struct ChildResult {
  int exitStatus = -1;     // the status passed to exit(), or -1 when killed by a signal
  int signal = 0;          // the signal that ended it, 0 when it exited
  std::string out;         // everything written to standard output (file descriptor 1)
  std::string err;         // everything written to standard error (file descriptor 2)
};

// Forks; in the child runs body() and then exit(0). Standard output and error of
// the child go to temporary files that are read back after it ends.
ChildResult runInChild(const std::function<void()>& body);

// The same in a fresh process, for behaviour that depends on the state a process
// starts with (what earlier tests of this program did is gone there): the test
// program runs again with only the current test, which runs body() when it gets
// here and then exit(0). out and err hold what body() and the exit wrote.
ChildResult runInFreshProcess(const std::function<void()>& body);

// True in the fresh process that runInFreshProcess started.
bool inFreshProcess();

// The same fresh process, for assertions on that starting state: body() holds the test's
// own EXPECTs and ASSERTs, and what failed there fails this test, with the child's output.
void expectInFreshProcess(const std::function<void()>& body);

// Runs a command line with /bin/sh in the given folder and collects the same.
ChildResult runCommand(const std::string& command, const std::string& workingDirectory = ".");

}  // namespace testing_support
