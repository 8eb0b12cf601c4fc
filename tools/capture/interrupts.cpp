/*
 * Records a stop signal in a flag that the capture polls, so that the clean-up runs in ordinary
 * code and not inside the signal handler.
 */
#include "tools/capture/interrupts.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tools/capture/temporary_files.h"

namespace capture {

namespace {

volatile std::sig_atomic_t caught = 0;   // the signal that asked to stop, or 0
void onInterrupt(int signal) { caught = signal; }

}  // namespace

void catchInterrupts() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, onInterrupt);
}

bool interruptRequested() { return caught != 0; }

void endByInterrupt() {
  removeTemporaries();
  std::fflush(stdout);
  std::fflush(stderr);
  const int signal = caught != 0 ? caught : SIGINT;
  // With the default action restored, raise normally ends the process; _exit is reached only if it
  // returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  _exit(128 + signal);
}

}  // namespace capture
